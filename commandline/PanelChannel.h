// The running panel as TavCtl reaches it from another process: its window
// found and checked (its class and the program file of its process), and
// the request interface of common/PanelRequest.h. WinPanelChannel makes
// the platform's calls; unit tests feed a fake.
#pragma once
#include "common/PanelRequest.h"

namespace ctl {

class PanelChannel {
public:
    enum class Found {
        Panel,        // a window titled "TavWin" of the panel's class and program
        NotRunning,   // no window titled "TavWin"
        NotThePanel,  // only windows titled "TavWin" of other classes or programs
    };

    enum class AskStatus {
        Answered,      // the answer is in AskResult::answer
        NoAnswer,      // nothing within the wait: the panel hangs or is busy elsewhere
        Dropped,       // the panel reached it after its deadline and did nothing
        Unreadable,    // the panel could not read the request, or its answer could not be read
        AccessDenied,  // the system refused to deliver it (the panel runs with higher rights)
        Gone,          // the window went away
    };

    struct AskResult {
        AskStatus status = AskStatus::NoAnswer;
        suite::PanelAnswer answer;
    };

    virtual ~PanelChannel() = default;
    virtual Found Find() = 0;
    // Sends the request to the window found and waits at most `waitMs` for
    // its answer.
    virtual AskResult Ask(const suite::PanelRequest& request, unsigned waitMs) = 0;
};

// The system tick count the panel reads too (deadlines are in it), and a
// pause, so that tests need not wait.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, modulo 2^32.
    virtual unsigned NowMs() = 0;
    virtual void Sleep(unsigned ms) = 0;
};

}  // namespace ctl
