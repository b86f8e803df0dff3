// TavWin: the control panel, resident in the notification area.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"

class CTavWinApp : public fx::Application {
protected:
    int InitInstance() override {
        // A second TavWin ends here, before any window exists.
        fx::StartRules rules;
        rules.singleInstanceName = suite::kMappingPanel;
        return RunMainDialog<CTavWinDlg>(rules);
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavWinApp app;
    return app.Run();
}
