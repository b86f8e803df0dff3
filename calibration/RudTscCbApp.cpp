// RudTscCb: the full-screen target sequence shown while the controller
// calibrates the touch screen.
#include "calibration/RudTscCbDlg.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"

class CRudTscCbApp : public fx::Application {
protected:
    int InitInstance() override {
        // Held until the process ends; a second copy shows nothing.
        fx::NamedMappingGuard guard(suite::kMappingCalibration);
        if (guard.AlreadyRunning()) return 1;
        CRudTscCbDlg dialog;
        dialog.DoModal();
        return 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CRudTscCbApp app;
    return app.Run();
}
