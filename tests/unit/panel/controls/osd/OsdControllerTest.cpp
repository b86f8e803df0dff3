/*
 * Runs the on-screen display controller against a fake host clock, display and window, so
 * two-second waits pass instantly. A request goes through ShowOsd to the window and arms the hide
 * timer; Run advances the clock and hands its expiry to OnHideTimer, which hides the window and
 * applies a pending resolution. Resolution requests are the special case: the first shows a mode,
 * repeats step through the list, and the display is switched when the timer ends rather than on
 * each press.
 */
#include "panel/controls/osd/OsdController.h"

#include <gtest/gtest.h>

#include "FakeOsdWindow.h"
#include "panel/controls/brightness/BrightnessControl.h"
#include "tests/unit/panel/controls/display/FakeControlsHost.h"
#include "tests/unit/panel/controls/display/FakeDisplaySystem.h"
#include "panel/res/PanelTimers.h"

using panel::OsdController;
using panel::WithSetFlag;
using paneltest::FakeControlsHost;
using paneltest::FakeDisplaySystem;
using paneltest::FakeOsdWindow;
using Switch = paneltest::FakeDisplaySystem::Switch;

namespace {

constexpr int kHide = panel::kTimerOsdHide;

// The display as the panel wires it: the dialog's ShowOsd goes to the
// controller, timer 120 to OnHideTimer. Screen 1024x600 in landscape, all
// modes enabled, modes up to the screen size accepted: the list is
// 640x480, 800x480, 800x600, 1024x480, 1024x600 with the last in use.
class OsdTest : public ::testing::Test {
protected:
    OsdTest() {
        host.state.displayModeMask = 0xFFFFFFFFu;
        host.state.colourQuality = WithSetFlag(0);
        // Lets other controls reach the controller through the host, as the brightness test does.
        // The callback uses a member of the fixture, so it must not outlive it.
        host.onShowOsd = [this](bool show, panel::OsdKind kind) { osd.ShowOsd(show, kind); };
        display.switchesChangeScreen = true;
        osd.AttachWindow(&window);
    }
    // Forwards the hide timer alone; other timers that expire during the advance are ignored.
    void Run(unsigned ms) {
        host.Advance(ms, [this](int id) {
            if (id == kHide) osd.OnHideTimer();
        });
    }
    FakeControlsHost host;
    FakeDisplaySystem display;
    // Members are built in declaration order, so the host and display exist before the mode list
    // that refers to them, and the mode list before the controller.
    panel::DisplayModes modes{host, display};
    FakeOsdWindow window;
    OsdController osd{host, modes};
};

TEST_F(OsdTest, ShowsThePictureForTwoSeconds) {
    host.state.lanPower = WithSetFlag(1);
    osd.ShowOsd(true, panel::OsdLan);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.picture, 139);
    EXPECT_FALSE(window.resolutionShown);
    EXPECT_FALSE(window.percentShown);
    EXPECT_EQ(osd.currentKind(), panel::OsdLan);
    EXPECT_EQ(host.timers[kHide].period, 2000u);
    // Stops one millisecond short of the 2000 ms period, then takes the last one, to pin the exact
    // moment of hiding.
    Run(1999);
    EXPECT_TRUE(window.shown);
    Run(1);
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(osd.currentKind(), panel::OsdNone);
    EXPECT_FALSE(host.TimerRunning(kHide));
    EXPECT_TRUE(display.switches.empty());
}

TEST_F(OsdTest, TextVisibilityPerKind) {
    struct Case {
        panel::OsdKind kind;
        bool resolution, percent;
    } cases[] = {{panel::OsdResolution, true, false}, {panel::OsdVolume, false, true},
                 {panel::OsdLan, false, false},        {panel::OsdBluetooth, false, false},
                 {panel::OsdWan, false, false},        {panel::OsdCamera, false, false},
                 {panel::OsdSpeedMode, false, false},  {panel::OsdLanPowerMode, false, false},
                 {panel::OsdBrightness, false, false}};
    // No time passes between requests, so each kind arrives while the previous one is still up and
    // must overwrite its texts. LAN after volume has to turn the percentage off again.
    for (const Case& c : cases) {
        osd.ShowOsd(true, c.kind);
        EXPECT_EQ(window.resolutionShown, c.resolution) << c.kind;
        EXPECT_EQ(window.percentShown, c.percent) << c.kind;
    }
}

TEST_F(OsdTest, ANewRequestWhileUpSwitchesAndRestartsTheTwoSeconds) {
    host.state.volumePercent = 40;
    osd.ShowOsd(true, panel::OsdVolume);
    Run(1500);
    host.state.volumePercent = 45;
    host.state.muted = 1;
    osd.ShowOsd(true, panel::OsdVolume);
    EXPECT_EQ(window.picture, 162);
    EXPECT_EQ(window.percentText, "45%");
    EXPECT_EQ(window.shows, 1);  // refreshed, not shown again from hidden
    // The clock is now at 1500 + 1999 = 3499 ms, well past the first request's deadline of 2000,
    // so the window can still be up only if the second request restarted the timer.
    Run(1999);
    EXPECT_TRUE(window.shown);
    Run(1);
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(window.hides, 1);
}

// The first press shows the mode in use, the last of five entries; the second wraps to the first
// entry and the third moves to the second. Presses 1500 ms apart stay inside the two seconds, so
// 640x480 is shown but not applied.
TEST_F(OsdTest, ResolutionKeyThreeTimesStepsAndAppliesTheLastShown) {
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.picture, 158);
    EXPECT_EQ(window.resolutionText, "1024x600");
    Run(1500);
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "640x480");  // wrapped past the end
    Run(1500);
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "800x480");
    // Building the list tries 18 modes. Rebuilding it on each of the three presses would give 54.
    EXPECT_EQ(display.tested.size(), 18u);  // the list was built once
    Run(1999);
    EXPECT_TRUE(display.switches.empty());
    Run(1);
    ASSERT_EQ(display.switches.size(), 1u);
    EXPECT_EQ(display.switches[0], (Switch{800, 480, 32}));
    // The timer has done its work once; waiting longer must not switch the display again.
    Run(5000);
    EXPECT_EQ(display.switches.size(), 1u);
}

// A pending resolution belongs to the resolution display. Once LAN takes over the window, the
// expiry that follows hides LAN and must leave the screen mode as it was.
TEST_F(OsdTest, AnotherKindBeforeTheHideDiscardsThePendingResolution) {
    osd.ShowOsd(true, panel::OsdResolution);
    osd.ShowOsd(true, panel::OsdResolution);  // 640x480 pending
    osd.ShowOsd(true, panel::OsdLan);
    Run(3000);
    EXPECT_TRUE(display.switches.empty());
    // The next resolution request starts over from the mode in use.
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "1024x600");
    // Two builds of 18 tries each: the list was dropped with the pending choice and made anew.
    EXPECT_EQ(display.tested.size(), 36u);
}

TEST_F(OsdTest, ModeInUseNotEnabledIsSwitchedToTheFirstEntryWithoutASecondPress) {
    // Clears bit 4, which takes 1024x600 out of the list. The mode in use then has no entry to
    // start from, so the first entry is shown and is already pending after a single press.
    host.state.displayModeMask = WithSetFlag(0x3FFFFu & ~(1u << 4));
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "640x480");
    Run(2000);
    ASSERT_EQ(display.switches.size(), 1u);
    EXPECT_EQ(display.switches[0], (Switch{640, 480, 32}));
}

TEST_F(OsdTest, AFullCycleBackToTheModeInUseSwitchesNothing) {
    host.state.colourQuality = WithSetFlag(1);
    // The first press shows the fifth entry and the next five step through entries one to five,
    // ending where it began. The chosen mode equals the one in use, so nothing needs switching.
    for (int press = 0; press < 6; ++press) osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "1024x600");
    Run(2000);
    EXPECT_TRUE(display.switches.empty());
}

// In portrait the width and height are swapped both in the text and in the switch, so 640x480
// becomes 480x640.
TEST_F(OsdTest, PortraitShowsAndAppliesSwappedPairs) {
    display.orientation = 3;  // code 1
    display.screen = {600, 1024};
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "600x1024");
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "480x640");
    Run(2000);
    ASSERT_EQ(display.switches.size(), 1u);
    EXPECT_EQ(display.switches[0], (Switch{480, 640, 32}));
}

TEST_F(OsdTest, EmptyModeListShowsTheModeInUseAndSwitchesNothing) {
    // An empty mask leaves no entries, so stepping has nothing to index. Both presses fall back to
    // the screen's own size, and the expiry finds nothing to apply.
    host.state.displayModeMask = WithSetFlag(0);
    display.screen = {1366, 768};
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.resolutionText, "1366x768");
    osd.ShowOsd(true, panel::OsdResolution);
    EXPECT_EQ(window.resolutionText, "1366x768");
    Run(2000);
    EXPECT_FALSE(window.shown);
    EXPECT_TRUE(display.switches.empty());
}

TEST_F(OsdTest, HideWhileHiddenOnlyRecordsTheKind) {
    osd.ShowOsd(false, panel::OsdLan);
    EXPECT_EQ(osd.currentKind(), panel::OsdLan);
    // Zero hides shows that the controller checks whether the window is up before calling Hide.
    EXPECT_EQ(window.hides, 0);
    EXPECT_EQ(window.shows, 0);
    EXPECT_TRUE(display.switches.empty());
}

TEST_F(OsdTest, ResolutionIsNotAppliedWhenTheWindowWasAlreadyHidden) {
    osd.ShowOsd(true, panel::OsdResolution);
    osd.ShowOsd(true, panel::OsdResolution);
    // Hides the window without telling the controller, so the timer keeps running with 640x480
    // still pending. The expiry must check the window before applying it, yet still reset the
    // kind.
    window.Hide();  // Esc on the display
    Run(2000);
    EXPECT_TRUE(display.switches.empty());
    EXPECT_EQ(osd.currentKind(), panel::OsdNone);
}

TEST_F(OsdTest, KindsWithoutAPictureLeaveTheDisplayAlone) {
    osd.ShowOsd(true, panel::OsdCamera);
    const int picture = window.picture;
    Run(1000);
    // These kinds have no picture, so the request is dropped before it touches the window, the
    // current kind or the timer: 1000 + 999 + 1 ms still adds up to the camera's own two seconds.
    for (int k : {-1, 4, 8, 11}) osd.ShowOsd(true, static_cast<panel::OsdKind>(k));
    EXPECT_EQ(window.picture, picture);
    EXPECT_EQ(osd.currentKind(), panel::OsdCamera);
    Run(999);
    EXPECT_TRUE(window.shown);
    Run(1);
    EXPECT_FALSE(window.shown);  // the original two seconds still hold
}

TEST_F(OsdTest, WithoutAWindowNothingIsShownOrTimed) {
    // A second controller on the same host that was given no window. A show request is refused as
    // a whole, so even the kind stays unset, while a hide request still records its kind.
    OsdController bare(host, modes);
    bare.ShowOsd(true, panel::OsdLan);
    EXPECT_FALSE(host.TimerRunning(kHide));
    EXPECT_EQ(bare.currentKind(), panel::OsdNone);
    bare.ShowOsd(false, panel::OsdWan);
    EXPECT_EQ(bare.currentKind(), panel::OsdWan);
}

TEST_F(OsdTest, BrightnessReportShowsItsPicture) {
    panel::BrightnessControl brightness(host);
    host.state.brightnessLevel = WithSetFlag(43);
    brightness.InitBrightnessSlider();
    struct Case {
        int level;
        int picture;
    } cases[] = {{6, 147}, {7, 148}, {60, 153}, {156, 157}};
    for (const Case& c : cases) {
        // The report travels through the host's callback to the fixture's controller, so this also
        // checks the link between the two.
        brightness.OnBrightnessReport(c.level);
        EXPECT_EQ(window.picture, c.picture) << c.level;
        EXPECT_TRUE(window.shown);
    }
    const int picture = window.picture;
    // One above the top level of 156: the report must not bring up a new picture.
    brightness.OnBrightnessReport(157);
    EXPECT_EQ(window.picture, picture);
}

}  // namespace
