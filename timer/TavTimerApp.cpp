// TavTimer: the clock, stopwatch and alarm timer. Runs only beside the
// control panel, and only once.
#include "common/PowerActions.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "timer/Clock.h"
#include "timer/TavTimerDlg.h"

class CTavTimerApp : public fx::Application {
protected:
    int InitInstance() override {
        if (!fx::CompanionMayStart(suite::kTitleTimer)) return 1;
        timer::SystemClock clock;
        panel::StdFileSystem files;
        CTavTimerDlg dialog(clock, files, MachinePowerSystem());
        const INT_PTR result = dialog.DoModal();
        return dialog.EndedByQuit() ? static_cast<int>(result) : 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavTimerApp app;
    return app.Run();
}
