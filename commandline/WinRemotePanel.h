// RemotePanel on Windows: the top-level window titled "TavWin", its
// controls by id, and window messages sent with a time limit (so a panel
// that hangs never holds TavCtl). Nothing is sent to any other window.
#pragma once
#include <windows.h>

#include <string>

#include "commandline/RemotePanel.h"

namespace ctl {

class WinRemotePanel : public RemotePanel {
public:
    // How long one request may wait for the panel's answer.
    // How long one request may wait for the panel's answer. Longer than the
    // panel's own waits for the windows it tells of a change (2 s each), so
    // that a handler held up by one of them is not taken for a hung panel.
    static constexpr UINT kAnswerTimeLimitMs = 5000;

    bool Find() override;
    bool StillThere() const override;
    bool HasControl(int id) const override;
    bool Enabled(int id) const override;
    bool Visible(int id) const override;
    bool WindowVisible() const override;
    bool WindowMinimised() const override;
    std::optional<bool> Checked(int id) override;
    std::optional<int> ListSelection(int id) override;
    std::optional<int> SliderPosition(int id) override;
    std::optional<std::string> Text(int id) override;
    bool Click(int id) override;
    bool Choose(int id, int index) override;
    bool MoveSlider(int id, int position) override;
    bool ClickTrayIcon() override;
    std::string ProgramVersion() override;
    std::optional<std::string> OpenDialogText() const override;

private:
    std::optional<LRESULT> Ask(HWND target, UINT message, WPARAM w, LPARAM l) const;
    // A message to one of the panel's controls; nullopt without that control.
    std::optional<LRESULT> AskControl(int id, UINT message, WPARAM w = 0, LPARAM l = 0) const;
    HWND Control(int id) const { return panel_ ? GetDlgItem(panel_, id) : nullptr; }

    HWND panel_ = nullptr;
};

// The file version of a program file's version resource, "1.4.2.0"; empty
// when it has none.
std::string FileVersionText(const char* path);

// Milliseconds of the system's tick count.
class WinClock : public Clock {
public:
    unsigned NowMs() override;
    void Sleep(unsigned ms) override;
};

}  // namespace ctl
