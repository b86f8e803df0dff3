// The panel's request interface over window messages: the window titled
// "TavWin" that is a dialog marked as the one taking requests, of a process
// whose program file is "TavWin.exe", a request sent to it as WM_COPYDATA, and the answer it
// sends back, before that message returns, to a message-only window of
// this program.
#pragma once
#include <windows.h>

#include <optional>

#include "commandline/PanelChannel.h"

namespace ctl {

class WinPanelChannel : public PanelChannel {
public:
    WinPanelChannel();
    ~WinPanelChannel() override;
    WinPanelChannel(const WinPanelChannel&) = delete;
    WinPanelChannel& operator=(const WinPanelChannel&) = delete;

    Found Find() override;
    AskResult Ask(const suite::PanelRequest& request, unsigned waitMs) override;

private:
    static LRESULT CALLBACK AnswerWindowProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);
    // An answer from the panel's window to the request asked.
    void TakeAnswer(HWND from, const COPYDATASTRUCT* data);

    HWND panel_ = nullptr;
    HWND answerWindow_ = nullptr;
    uint32_t expectedId_ = 0;
    bool answerUnreadable_ = false;
    std::optional<suite::PanelAnswer> answer_;
};

class WinClock : public Clock {
public:
    unsigned NowMs() override { return GetTickCount(); }
    void Sleep(unsigned ms) override { ::Sleep(ms); }
};

}  // namespace ctl
