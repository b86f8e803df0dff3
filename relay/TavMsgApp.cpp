// TavMsg: a hidden relay window "RudWin" for an outside WAN requester.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "relay/TavMsgDlg.h"

class CTavMsgApp : public fx::Application {
protected:
    int InitInstance() override {
        fx::NamedMappingGuard guard(suite::kMappingRelay);
        if (guard.AlreadyRunning()) return 1;
        CTavMsgDlg dialog;
        if (!dialog.Create()) return 0;
        ShowWindow(dialog.hwnd(), SW_HIDE);
        return RunMessageLoop(dialog.hwnd());
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavMsgApp app;
    return app.Run();
}
