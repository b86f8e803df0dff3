// The control panel and the real TavTimer: the panel's button and its hot
// key start the timer, and the second press closes it the way the panel
// closes it (WM_QUIT to its window), with its data saved.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "Harness.h"
#include "timer/res/resource.h"
#include "PanelSupport.h"
#include "SimulatedController.h"

using namespace panel_test;

namespace {


class TimerPanelToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(controller.Plug());
        // The real program instead of the recording stand-in.
        ASSERT_TRUE(folder.dir().CopyFromBin("TavTimer.exe"));
        ASSERT_TRUE(StartSynchronised(controller, panel));
    }

public:
    // The two ways the panel toggles the timer.
    void HotKey() { ASSERT_TRUE(SendHotKey(controller, 53)); }
    void TimerButton() {
        panel.TrayClick(WM_LBUTTONDOWN);
        ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
        panel.Click(kTimerButton);
    }

protected:
    // The stopwatch word of "TavTimer.dat".
    uint32_t SavedStopwatch() const { return WordAt(ReadFileBytes(folder.file("TavTimer.dat")), 8); }

    sim::SimulatedController controller;
    PanelFolder folder;
    Panel panel{folder};
};

TEST_F(TimerPanelToggleTest, ButtonAndHotKeyStartItAndTheSecondPressClosesItSaved) {
    const struct {
        const char* what;
        void (TimerPanelToggleTest::*press)();
    } ways[] = {{"button 1018", &TimerPanelToggleTest::TimerButton},
                {"hot key 53", &TimerPanelToggleTest::HotKey}};
    uint32_t saved = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        (this->*way.press)();
        HWND timer = harness::WaitForWindow("TavTimer", 10000);
        ASSERT_NE(timer, nullptr);
        // The stopwatch goes on from what the last run saved.
        char expected[16];
        std::snprintf(expected, sizeof expected, " 0:00:%02u", saved + 2);
        ASSERT_TRUE(harness::WaitFor([&] { return harness::WindowText(GetDlgItem(timer, IDC_STOPWATCH)) == expected; },
                                     5000))
            << harness::WindowText(GetDlgItem(timer, IDC_STOPWATCH));
        (this->*way.press)();
        ASSERT_TRUE(harness::WaitForNoWindow("TavTimer", 5000));
        ASSERT_TRUE(harness::WaitFor([&] { return SavedStopwatch() >= saved + 2; }, 10000));
        saved = SavedStopwatch();
        EXPECT_LE(saved, 60u);
    }
    EXPECT_EQ(folder.CountStarted("TavTimer.exe|"), 0) << "the real program ran, not the recorder";
}

}  // namespace
