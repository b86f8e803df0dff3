// TavBat: the battery meter. Runs only beside the control panel, and only once.
#include "battery/SystemPowerStatus.h"
#include "battery/TavBatDlg.h"
#include "common/CompanionRule.h"
#include "framework/Application.h"

class CTavBatApp : public fx::Application {
protected:
    int InitInstance() override {
        battery::SystemPowerStatus power;
        return RunMainDialog<CTavBatDlg>(suite::CompanionStartRules(suite::kTitleBattery), power);
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavBatApp app;
    return app.Run();
}
