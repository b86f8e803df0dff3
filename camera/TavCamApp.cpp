// TavCam: the camera program. Runs only beside the control panel, and only
// once.
#include "camera/CaptureWindow.h"
#include "camera/TavCamDlg.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"

class CTavCamApp : public fx::Application {
protected:
    int InitInstance() override {
        if (!fx::CompanionMayStart(suite::kTitleCamera)) return 1;
        CaptureWindow capture;
        CTavCamDlg dialog(capture);
        const INT_PTR result = dialog.DoModal();
        return dialog.EndedByQuit() ? static_cast<int>(result) : 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavCamApp app;
    return app.Run();
}
