/*
 * Runs a BrightnessControl against a fake dialog whose clock moves only when a test advances it.
 * Setting a slider position fires the host's redraw hook, which the fixture passes to
 * OnSliderCustomDraw; that arms a timer, and Run hands its expiry to OnSliderTimer, where a
 * changed position becomes a level that is stored, saved and sent. Levels reported from outside
 * take the opposite way, through OnBrightnessReport to the slider. Most tests call Start first, so
 * that the redraw of the initial position has settled before they count anything.
 */
#include "panel/controls/brightness/BrightnessControl.h"

#include <gtest/gtest.h>

#include "panel/link/CommandCodes.h"
#include "tests/unit/panel/controls/display/FakeControlsHost.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

using panel::BrightnessControl;
using panel::WithSetFlag;
using paneltest::FakeControlsHost;
using paneltest::SentCommand;

namespace {

constexpr int kSlider = IDC_BRIGHTNESS;
constexpr int kPercent = IDC_BRIGHTNESS_VALUE;

// The panel with its slider wired as the dialog wires it: every redraw of
// the slider is a custom-draw notification, timer 107 runs OnSliderTimer.
class BrightnessTest : public ::testing::Test {
protected:
    BrightnessTest() {
        host.state.brightnessLevel = WithSetFlag(43);
        host.onSliderRedraw = [this](int id) {
            if (id == kSlider) brightness.OnSliderCustomDraw();
        };
    }
    // Expiries of other timer ids are dropped here, so a test sees the effect of the slider timer
    // alone.
    void Run(unsigned ms) {
        host.Advance(ms, [this](int id) {
            if (id == panel::kTimerSlider) brightness.OnSliderTimer();
        });
    }
    // The records are cleared after the clock has run, so they hold just what the test itself
    // causes. timerStarts and osdCalls are not reset, and tests that use them must allow for that.
    void Start(uint32_t storedLevel) {
        host.state.brightnessLevel = storedLevel;
        brightness.InitBrightnessSlider();
        Run(1000);  // the redraw of the initial position settles
        host.sent.clear();
        host.saves = 0;
    }
    // Must stay above brightness: members are built in this order, and brightness is constructed
    // from host.
    FakeControlsHost host;
    BrightnessControl brightness{host};
};

TEST_F(BrightnessTest, InitSetsRangeTickPositionAndTextWithoutSending) {
    struct Case {
        uint32_t stored;
        int position;
        const char* text;
    } cases[] = {{WithSetFlag(43), 50, "50%"},
                 {WithSetFlag(7), 10, "10%"},
                 {WithSetFlag(156), 100, "100%"},
                 {WithSetFlag(3), 0, "0%"},
                 {WithSetFlag(100), 80, "80%"}};
    for (const Case& c : cases) {
        // A fresh host per case has no redraw hook, so setting the position cannot call back into
        // a control.
        FakeControlsHost h;
        h.state.brightnessLevel = c.stored;
        BrightnessControl b(h);
        b.InitBrightnessSlider();
        EXPECT_EQ(h.sliders[kSlider].minimum, 0);
        EXPECT_EQ(h.sliders[kSlider].maximum, 100);
        EXPECT_EQ(h.sliders[kSlider].tick, 50);
        EXPECT_EQ(h.sliders[kSlider].position, c.position) << c.stored;
        EXPECT_EQ(h.texts[kPercent], c.text) << c.stored;
        EXPECT_TRUE(h.sent.empty());
        EXPECT_EQ(h.saves, 0);
    }
}

TEST_F(BrightnessTest, InitialRedrawSendsNothing) {
    host.state.brightnessLevel = WithSetFlag(43);
    brightness.InitBrightnessSlider();
    EXPECT_TRUE(host.TimerRunning(panel::kTimerSlider));
    Run(1000);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.saves, 0);
}

TEST_F(BrightnessTest, ReportsOutsideSixTo156AreDropped) {
    Start(WithSetFlag(43));
    // 5 and 157 lie just outside the two ends of the range. The timer check below shows that the
    // slider was not even set to its old position, since that would have caused a redraw and armed
    // it.
    for (int level : {5, 157, 0, -1, 255}) {
        brightness.OnBrightnessReport(level);
        EXPECT_EQ(host.state.brightnessLevel, WithSetFlag(43)) << level;
        EXPECT_EQ(host.sliders[kSlider].position, 50) << level;
        EXPECT_EQ(host.texts[kPercent], "50%") << level;
    }
    EXPECT_EQ(host.saves, 0);
    EXPECT_TRUE(host.osdCalls.empty());
    EXPECT_FALSE(host.TimerRunning(panel::kTimerSlider));
}

TEST_F(BrightnessTest, ReportMovesSliderSavesAndShowsWithoutSendingBack) {
    struct Case {
        int level;
        int position;
        const char* text;
    } cases[] = {{6, 0, "0%"}, {7, 10, "10%"}, {43, 50, "50%"}, {60, 60, "60%"},
                 {61, 61, "61%"}, {156, 100, "100%"}};
    for (const Case& c : cases) {
        // Starting from level 100, which is not in the table, makes every case a real change.
        // Start leaves osdCalls alone, so the entry of the previous pass has to be cleared
        // separately.
        Start(WithSetFlag(100));
        host.osdCalls.clear();
        brightness.OnBrightnessReport(c.level);
        EXPECT_EQ(host.state.brightnessLevel, WithSetFlag(static_cast<uint32_t>(c.level)));
        EXPECT_EQ(host.sliders[kSlider].position, c.position) << c.level;
        EXPECT_EQ(host.texts[kPercent], c.text) << c.level;
        EXPECT_EQ(host.saves, 1) << c.level;
        ASSERT_EQ(host.osdCalls.size(), 1u);
        EXPECT_EQ(host.osdCalls[0], std::make_pair(true, panel::OsdBrightness));
        // The redraw caused by the report is swallowed: nothing is sent,
        // nothing saved again.
        Run(1000);
        EXPECT_TRUE(host.sent.empty()) << c.level;
        EXPECT_EQ(host.saves, 1) << c.level;
    }
}

TEST_F(BrightnessTest, MovingTheSliderSendsTheLevelAfter200Ms) {
    Start(WithSetFlag(6));
    host.DragSlider(kSlider, 50);
    // The drag arms the timer for 200 ms later, so 199 ms must pass in silence and one more
    // millisecond brings the send.
    Run(199);
    EXPECT_TRUE(host.sent.empty());
    Run(1);
    ASSERT_EQ(host.sent.size(), 1u);
    // Position 50 goes out as level 43. The comparison of SentCommand leaves out the time, so the
    // final 0 has no effect.
    EXPECT_EQ(host.sent[0], (SentCommand{ctrl::CMD_BRIGHTNESS, 43, 2, 0}));
    EXPECT_EQ(host.state.brightnessLevel, WithSetFlag(43));
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.texts[kPercent], "50%");
    EXPECT_TRUE(host.osdCalls.empty());
    EXPECT_FALSE(host.TimerRunning(panel::kTimerSlider));
}

TEST_F(BrightnessTest, NonCanonicalPositionStaysAndEveryRedrawResendsItsLevel) {
    Start(WithSetFlag(43));
    // Position 5 gives level 6, and level 6 on its own maps back to 0. The thumb and text must
    // stay at 5 all the same, and because position and stored level still disagree, the next
    // redraw leads to another send and save.
    host.DragSlider(kSlider, 5);
    Run(200);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].value, 6);
    EXPECT_EQ(host.sliders[kSlider].position, 5);
    EXPECT_EQ(host.texts[kPercent], "5%");
    brightness.OnSliderCustomDraw();  // e.g. the panel is shown again
    Run(200);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1].value, 6);
    EXPECT_EQ(host.saves, 2);
}

TEST_F(BrightnessTest, LateTimerAfterTheLevelWasAppliedDoesNothing) {
    Start(WithSetFlag(43));
    host.DragSlider(kSlider, 70);
    Run(200);
    ASSERT_EQ(host.sent.size(), 1u);
    // Called directly, as if an expiry were still under way after the timer had been stopped.
    // Position 70 gives level 79, which maps back to 70, so there is nothing left to apply.
    brightness.OnSliderTimer();
    brightness.ApplySliderBrightness();
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.saves, 1);
}

// A drag redraws the slider every 10 ms for a second; the controller gets at
// most one command per 200 ms and, once the drag settles, the final level.
TEST_F(BrightnessTest, DraggingSendsAtMostOneCommandPer200Ms) {
    Start(WithSetFlag(6));
    // The first step arms the timer, and redraws while it runs do not push it back. Expiries
    // therefore come about every 200 ms during the drag instead of waiting for it to end.
    for (int step = 1; step <= 100; ++step) {
        host.DragSlider(kSlider, step);
        Run(10);
    }
    Run(1000);
    ASSERT_FALSE(host.sent.empty());
    EXPECT_LE(host.sent.size(), 6u);
    for (size_t i = 1; i < host.sent.size(); ++i)
        EXPECT_GE(host.sent[i].at - host.sent[i - 1].at, 200u) << i;
    EXPECT_EQ(host.sent.back().value, 156);
    EXPECT_EQ(host.state.brightnessLevel, WithSetFlag(156));
    // Every send costs one arming. The extra one comes from Start, whose initial redraw armed the
    // timer without leading to a send.
    EXPECT_EQ(host.timerStarts[panel::kTimerSlider], static_cast<int>(host.sent.size()) + 1);
}

TEST_F(BrightnessTest, CustomDrawAnswersDefaultDrawingAndArmsOnce) {
    Start(WithSetFlag(43));
    // Start has already armed the timer once, so the count is compared with this value and not
    // with zero.
    const int before = host.timerStarts[panel::kTimerSlider];
    EXPECT_EQ(brightness.OnSliderCustomDraw(), 0);
    EXPECT_EQ(brightness.OnSliderCustomDraw(), 0);
    // The second redraw finds the timer running and must leave it alone; starting it again would
    // move its due time and delay the send.
    EXPECT_EQ(host.timerStarts[panel::kTimerSlider], before + 1);
    EXPECT_EQ(host.timers[panel::kTimerSlider].period, 200u);
}

}  // namespace
