// RudTscCb: the full-screen target sequence shown while the controller
// calibrates the touch screen.
#include "calibration/RudTscCbDlg.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"

class CRudTscCbApp : public fx::Application {
protected:
    int InitInstance() override {
        // A second copy shows nothing.
        fx::StartRules rules;
        rules.singleInstanceName = suite::kMappingCalibration;
        return RunMainDialog<CRudTscCbDlg>(rules);
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CRudTscCbApp app;
    return app.Run();
}
