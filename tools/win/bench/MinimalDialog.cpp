// The yardstick for the benchmarks: the smallest resident dialog program we
// can write with our framework, one 100 ms timer and nothing else. The
// panel's CPU time and memory are reported as ratios to this program's,
// measured in the same run.
#include "framework/Application.h"
#include "framework/Dialog.h"

namespace {

class MinimalDialog : public fx::Dialog {
public:
    MinimalDialog() : fx::Dialog(100) {
        OnMessage(WM_TIMER, [this](WPARAM, LPARAM) {
            ++ticks_;
            return fx::Handled{};
        });
    }

private:
    bool OnInitDialog() override {
        StartTimer(timer_, 100, 100);
        return true;
    }
    int timer_ = 0;
    unsigned ticks_ = 0;
};

class MinimalApp : public fx::Application {
protected:
    int InitInstance() override {
        MinimalDialog dialog;
        dialog.DoModal();
        return 0;
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MinimalApp app;
    return app.Run();
}
