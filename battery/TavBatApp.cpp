// TavBat: the battery meter. Runs only beside the control panel, and only once.
#include "battery/SystemPowerStatus.h"
#include "battery/TavBatDlg.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"

class CTavBatApp : public fx::Application {
protected:
    int InitInstance() override {
        if (!fx::CompanionMayStart(suite::kTitleBattery)) return 1;
        battery::SystemPowerStatus power;
        CTavBatDlg dialog(power);
        const INT_PTR result = dialog.DoModal();
        return dialog.EndedByQuit() ? static_cast<int>(result) : 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavBatApp app;
    return app.Run();
}
