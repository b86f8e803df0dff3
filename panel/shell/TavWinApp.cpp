// TavWin: the control panel, resident in the notification area.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"

class CTavWinApp : public fx::Application {
protected:
    int InitInstance() override {
        // Held for the life of the process: a second TavWin ends here,
        // before any window exists.
        fx::NamedMappingGuard guard(suite::kMappingPanel);
        if (guard.AlreadyRunning()) return 1;
        CTavWinDlg dialog;
        dialog.DoModal();
        return 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavWinApp app;
    return app.Run();
}
