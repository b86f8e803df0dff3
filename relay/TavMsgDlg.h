// The hidden "RudWin" window that hands WAN requests on to the panel.
#pragma once
#include "framework/Dialog.h"
#include "relay/res/resource.h"

class CTavMsgDlg : public fx::Dialog {
public:
    enum { IDD = IDD_TAVMSG_DIALOG };
    CTavMsgDlg();

private:
    bool OnInitDialog() override;
    LRESULT Relay(UINT message, WPARAM w, LPARAM l);
};
