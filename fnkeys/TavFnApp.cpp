// TavFn: the Fn key map and the user program editor. Runs only beside the
// control panel, and only once.
#include "common/CompanionRule.h"
#include "common/RecordFile.h"
#include "fnkeys/TavFnDlg.h"
#include "framework/Application.h"

class CTavFnApp : public fx::Application {
protected:
    int InitInstance() override {
        suite::StdFileSystem files;
        return RunMainDialog<CTavFnDlg>(suite::CompanionStartRules(suite::kTitleFnKeys), files);
    }
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CTavFnApp app;
    return app.Run();
}
