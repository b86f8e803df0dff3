// TavCam: the camera program. Runs only beside the control panel, and only
// once.
#include "camera/CaptureWindow.h"
#include "camera/TavCamDlg.h"
#include "common/CompanionRule.h"
#include "framework/Application.h"

class CTavCamApp : public fx::Application {
protected:
    int InitInstance() override {
        return RunMainDialog<CTavCamDlg>(suite::CompanionStartRules(suite::kTitleCamera), capture_);
    }

private:
    // One per process, outliving the dialog.
    CaptureWindow capture_;
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavCamApp app;
    return app.Run();
}
