// The yardstick for the benchmarks: the smallest resident dialog program we
// can write with our framework, one 100 ms timer and nothing else. The
// panel's CPU time and memory are reported as ratios to this program's,
// measured in the same run.
#include "framework/Application.h"
#include "framework/Dialog.h"

namespace {

class MinimalDialog : public fx::Dialog {
public:
    MinimalDialog() : fx::Dialog(kTemplateId) {
        OnTimer(kTickTimerId, [this] { ++ticks_; });
    }

private:
    bool OnInitDialog() override {
        StartTimer(kTickTimerId, kTickPeriodMs);
        return true;
    }
    static constexpr int kTemplateId = 100;
    static constexpr UINT kTickTimerId = 100;
    static constexpr UINT kTickPeriodMs = 100;
    unsigned ticks_ = 0;
};

class MinimalApp : public fx::Application {
protected:
    int InitInstance() override { return RunMainDialog<MinimalDialog>(fx::StartRules{}); }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MinimalApp app;
    return app.Run();
}
