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
    SetProgramIcon(128);
    return true;
}

// The sender's window travels in wParam so the panel can answer it directly;
// whatever happens here, the sender gets 0.
LRESULT CTavMsgDlg::Relay(UINT message, WPARAM w, LPARAM l) {
    if (HWND panel = fx::FindTopWindow(suite::kTitlePanel)) SendMessageA(panel, message, w, l);
    return 0;
}
