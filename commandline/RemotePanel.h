// The running panel as TavCtl reaches it from another process: its window
// found by title, its dialog controls by their ids (panel/res/resource.h).
// Every request that needs the panel's thread is time-limited, so a panel
// that hangs is told apart from one that answers; looks that need no
// message (enabled, visible) always answer. WinRemotePanel makes the
// platform's calls; unit tests feed a fake.
#pragma once
#include <optional>
#include <string>

namespace ctl {

class RemotePanel {
public:
    virtual ~RemotePanel() = default;

    // Looks for the window titled "TavWin"; false when there is none.
    virtual bool Find() = 0;
    // The window found still exists.
    virtual bool StillThere() const = 0;
    // The window found has a control with this id (no message is sent).
    virtual bool HasControl(int id) const = 0;
    virtual bool Enabled(int id) const = 0;
    // The control's own visibility, whether or not the panel's window shows.
    virtual bool Visible(int id) const = 0;
    // The panel's own window.
    virtual bool WindowVisible() const = 0;
    virtual bool WindowMinimised() const = 0;

    // Reads; nullopt when the panel did not answer in time.
    virtual std::optional<bool> Checked(int id) = 0;
    virtual std::optional<int> ListSelection(int id) = 0;
    virtual std::optional<int> SliderPosition(int id) = 0;
    // At most a few dozen characters, as the control holds them.
    virtual std::optional<std::string> Text(int id) = 0;

    // Acts as the user would; false when the panel did not answer in time.
    // A button's click (the notification its parent gets).
    virtual bool Click(int id) = 0;
    // A drop-down list's entry chosen (selected, then accepted).
    virtual bool Choose(int id, int index) = 0;
    // A trackbar dragged to `position` and let go.
    virtual bool MoveSlider(int id, int position) = 0;
    // A left click on the panel's notification-area icon.
    virtual bool ClickTrayIcon() = 0;

    // The version resource of the panel's program file ("1.4.2.0"); empty
    // when it cannot be read.
    virtual std::string ProgramVersion() = 0;
    // The text of a dialog box the panel shows (a message box: its handler
    // answers nothing until it is closed), read without a message; nullopt
    // when it shows none.
    virtual std::optional<std::string> OpenDialogText() const = 0;
};

// Time source of the waits, so that tests need not wait.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from any fixed point; differences are taken modulo 2^32.
    virtual unsigned NowMs() = 0;
    virtual void Sleep(unsigned ms) = 0;
};

}  // namespace ctl
