#include "relay/TavMsgDlg.h"

#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "relay/RelayRule.h"

CTavMsgDlg::CTavMsgDlg() : fx::Dialog(IDD) {
    // The relay is never seen; only its title matters.
    KeepHiddenAtStart();
    for (UINT message : relay::kRelayedMessages) {
        OnMessage(message, [this, message](WPARAM w, LPARAM l) {
            return fx::Handled::With(Relay(message, w, l));
        });
    }
}

bool CTavMsgDlg::OnInitDialog() {
    SetProgramIcon(IDR_MAINFRAME);
    return true;
}

// The sender's window travels in wParam so the panel can answer it directly;
// whatever happens here, the sender gets 0. A hung panel must not hold the
// relay (and every sender waiting on it), so the hand-over has a time limit.
LRESULT CTavMsgDlg::Relay(UINT message, WPARAM w, LPARAM l) {
    if (HWND panel = fx::FindTopWindow(suite::kTitlePanel))
        fx::SendWithTimeLimit(panel, message, w, l, relay::kRelayTimeLimitMs);
    return 0;
}
