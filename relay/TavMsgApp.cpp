// TavMsg: a hidden relay window "RudWin" for an outside WAN requester.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "relay/TavMsgDlg.h"

class CTavMsgApp : public fx::Application {
protected:
    int InitInstance() override {
        fx::StartRules rules;
        rules.singleInstanceName = suite::kMappingRelay;
        return RunMainDialog<CTavMsgDlg>(rules);
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavMsgApp app;
    return app.Run();
}
