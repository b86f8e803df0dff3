// The hidden "RudWin" window that hands WAN requests on to the panel.
#pragma once
#include "framework/Dialog.h"

class CTavMsgDlg : public fx::Dialog {
public:
    enum { IDD = 102 };
    CTavMsgDlg();

private:
    bool OnInitDialog() override;
    LRESULT Relay(UINT message, WPARAM w, LPARAM l);
};
