// TavTimer: the clock, stopwatch and alarm timer. Runs only beside the
// control panel, and only once.
#include "common/PowerActions.h"
#include "common/CompanionRule.h"
#include "common/RecordFile.h"
#include "framework/Application.h"
#include "timer/Clock.h"
#include "timer/TavTimerDlg.h"

class CTavTimerApp : public fx::Application {
protected:
    int InitInstance() override {
        timer::SystemClock clock;
        suite::StdFileSystem files;
        return RunMainDialog<CTavTimerDlg>(suite::CompanionStartRules(suite::kTitleTimer), clock,
                                           files, MachinePowerSystem());
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavTimerApp app;
    return app.Run();
}
