// TavFn: the Fn key map and the user program editor. Runs only beside the
// control panel, and only once.
#include "common/SuiteWindows.h"
#include "fnkeys/TavFnDlg.h"
#include "framework/Application.h"

class CTavFnApp : public fx::Application {
protected:
    int InitInstance() override {
        if (!fx::CompanionMayStart(suite::kTitleFnKeys)) return 1;
        CTavFnDlg dialog;
        const INT_PTR result = dialog.DoModal();
        return dialog.EndedByQuit() ? static_cast<int>(result) : 0;
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavFnApp app;
    return app.Run();
}
