// Controller reports (@LB, @PE, @SM, @BT, @CM) reaching the real panel: the
// command echoed to the controller, the settings word, the dialog's controls
// and the on-screen display with its picture.
#include <gtest/gtest.h>

#include "ControlsSupport.h"

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

// Each test gets a fresh fixture object, so settings and recorded commands of one test do not
// reach the next. The tests synchronise first, send a report, wait for the display, and only then
// read commands, words and controls.
class ControllerReports : public ::testing::Test, public ControlsFixture {};

TEST_F(ControllerReports, BrightnessLevelMovesTheSliderSavesAndShowsItsPicture) {
    ASSERT_TRUE(StartSynchronised());
    // Shown, so that every new slider position is painted: a report must
    // still not be sent back.
    ASSERT_TRUE(ShowPanel());
    // Neighbouring rows expect different pictures (60, 0, 10, 100, 50, 60 and 80 %), so the wait
    // of one row cannot be met by the picture the row before left on the screen.
    const struct {
        const char* report;
        int position;
        const char* text;
        int picture;
    } cases[] = {
        {"@LB(60)", 60, "60%", kBrightness0Picture + 6},
        {"@LB(6)", 0, "0%", kBrightness0Picture},
        {"@LB(7)", 10, "10%", kBrightness0Picture + 1},  // 7 maps back to 10, not 9
        {"@LB(156)", 100, "100%", kBrightness0Picture + 10},
        {"@LB(43)", 50, "50%", kBrightness0Picture + 5},
        {"@LB(61)", 61, "61%", kBrightness0Picture + 6},   // tenths of the position
        {"@LB(100)", 80, "80%", kBrightness0Picture + 8},  // the smallest position reaching 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ClearCommands();
        ASSERT_TRUE(Send(c.report));
        EXPECT_TRUE(WaitForOsd(c.picture)) << ReadOsd().picture;
        EXPECT_EQ(SliderPosition(), c.position);
        EXPECT_EQ(Text(kSliderText), c.text);
        // Skips the four characters of "@LB("; atoi stops at the closing bracket, so "@LB(100)"
        // gives 100. The settings keep this level and not the slider position, which is 80 for
        // that row.
        const unsigned level = static_cast<unsigned>(std::atoi(c.report + 4));
        EXPECT_EQ(Word(kBrightnessWord), kSet | level);
        const OsdView osd = ReadOsd();
        EXPECT_EQ(osd.resolutionText, "");
        EXPECT_EQ(osd.percentText, "");
        EXPECT_EQ(CommandsAfter(600), (Sent{})) << "the level is not sent back";
    }
    harness::Screenshot(FindOsd(), "panel_osd_brightness_80");
}

// Starts from a known level of 60, so that a report taken by mistake would move the slider,
// replace the marker in the settings or bring the display back.
TEST_F(ControllerReports, BrightnessOutsideSixTo156IsDroppedWithoutAnyReaction) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(Send("@LB(60)"));
    ASSERT_TRUE(WaitForOsd(kBrightness0Picture + 6));
    // The display must be gone before the reports go out; otherwise the last check would see the
    // one raised by 60.
    ASSERT_TRUE(WaitForOsdHidden());
    ASSERT_TRUE(MarkSettings());
    // 5 and 157 lie just outside the range, 0 and 255 are the ends of a byte. All four are sent
    // before anything is checked, so one pause covers them.
    for (const char* report : {"@LB(5)", "@LB(157)", "@LB(0)", "@LB(255)"}) ASSERT_TRUE(Send(report));
    EXPECT_EQ(CommandsAfter(800), (Sent{}));
    EXPECT_EQ(SliderPosition(), 60);
    EXPECT_EQ(Text(kSliderText), "60%");
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_FALSE(ReadOsd().visible);
}

TEST_F(ControllerReports, WanStateIsStoredAsItComesEchoedAndShown) {
    ASSERT_TRUE(StartSynchronised());
    // The rows for 0 and 2 expect the same picture, so it is the echo and the saved word that tell
    // them apart. The last row shows that a stored 2 does not keep a later 1 from switching on.
    const struct {
        const char* report;
        const char* echo;
        uint32_t word;
        bool on;
        int picture;
    } cases[] = {
        {"@PE(1)", "E4 wan 01", kSet | 1, true, kWanOnPicture},
        {"@PE(0)", "E4 wan 00", kSet | 0, false, kWanOffPicture},
        // Not range-checked: stored and echoed; only 1 counts as on.
        {"@PE(2)", "E4 wan 02", kSet | 2, false, kWanOffPicture},
        {"@PE(1)", "E4 wan 01", kSet | 1, true, kWanOnPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ClearCommands();
        ASSERT_TRUE(Send(c.report));
        EXPECT_TRUE(WaitForOsd(c.picture));
        EXPECT_EQ(CommandsAfter(300, 1), (Sent{c.echo}));
        EXPECT_EQ(Word(kWanWord), c.word);
        EXPECT_EQ(Checked(kWanOn), c.on);
        EXPECT_EQ(Checked(kWanOff), !c.on);
    }
    harness::Screenshot(FindOsd(), "panel_osd_wan_on");
}

TEST_F(ControllerReports, SpeedModeFollowsTheControllerAndEchoesTheSameMode) {
    // Made before the start, so the full push already finds it. It belongs to the test's thread
    // and receives the panel's notices while a wait pumps messages.
    TitledWindow aging("TavAging");
    ASSERT_TRUE(StartSynchronised());
    aging.Clear();
    EXPECT_TRUE(Shown(kFullSpeed));

    // A new mode: selected, applied (command, save, aging-tool notice), shown.
    ASSERT_TRUE(Send("@SM(1)"));
    EXPECT_TRUE(WaitForOsd(kPowerSavingPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E5 speed 1"}));
    EXPECT_EQ(Word(kSpeedWord), kSet | 1);
    EXPECT_EQ(ListSelection(kSpeedList), 1);
    EXPECT_FALSE(Shown(kFullSpeed)) << "Full Speed only in Auto";
    ASSERT_EQ(aging.Count(0x409), 1);
    // Compared with 0x00E50001 after the switch back to mode 0, only the second lowest byte
    // differs: it carries the mode. wParam is the panel's own window.
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E50101);
    EXPECT_EQ(aging.Of(0x409)[0].wParam, reinterpret_cast<WPARAM>(wnd()));
    harness::Screenshot(FindOsd(), "panel_osd_power_saving");

    // The same mode again: shown and echoed, nothing saved or notified.
    ASSERT_TRUE(WaitForOsdHidden());
    // Marked only now, after the first save, so that the marker stands until something saves
    // again; it also serves the check after @SM(2).
    ASSERT_TRUE(MarkSettings());
    aging.Clear();
    ClearCommands();
    ASSERT_TRUE(Send("@SM(1)"));
    // The display was hidden before this report, so the same picture now proves a new showing.
    EXPECT_TRUE(WaitForOsd(kPowerSavingPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E5 speed 1"}));
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(aging.Count(0x409), 0);

    // Not a mode: nothing at all.
    ASSERT_TRUE(WaitForOsdHidden());
    ClearCommands();
    ASSERT_TRUE(Send("@SM(2)"));
    EXPECT_EQ(CommandsAfter(700), (Sent{}));
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_FALSE(ReadOsd().visible);
    EXPECT_EQ(ListSelection(kSpeedList), 1);

    ASSERT_TRUE(Send("@SM(0)"));
    EXPECT_TRUE(WaitForOsd(kSpeedAutoPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E5 speed 0"}));
    EXPECT_EQ(Word(kSpeedWord), kSet | 0);
    EXPECT_TRUE(Shown(kFullSpeed));
    // The records were last cleared before the repeated @SM(1), so a count of one also shows that
    // @SM(2) sent no notice.
    ASSERT_EQ(aging.Count(0x409), 1);
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E50001);
    harness::Screenshot(FindOsd(), "panel_osd_speed_auto");
}

TEST_F(ControllerReports, BluetoothWhileTheLanIsOn) {
    ASSERT_TRUE(StartSynchronised());
    // The start itself already ran devcon at least once, so the test compares totals from before
    // and after rather than expecting zero.
    const int devcon = Started(kDevconEnable) + Started(kDevconDisable);
    ASSERT_TRUE(Send("@BT(1)"));
    EXPECT_TRUE(WaitForOsd(kBluetoothOnPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E6 bluetooth 1"}));
    EXPECT_EQ(Word(kBluetoothWord), kSet | 1);
    EXPECT_TRUE(Checked(kBtOn));
    EXPECT_FALSE(Checked(kBtOff));
    harness::Screenshot(FindOsd(), "panel_osd_bluetooth_on");

    ClearCommands();
    ASSERT_TRUE(Send("@BT(0)"));
    EXPECT_TRUE(WaitForOsd(kBluetoothOffPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E6 bluetooth 0"}));
    EXPECT_EQ(Word(kBluetoothWord), kSet | 0);
    EXPECT_FALSE(Checked(kBtOn));
    EXPECT_TRUE(Checked(kBtOff));
    EXPECT_EQ(Started(kDevconEnable) + Started(kDevconDisable), devcon) << "the LAN was on already";
}

// While the LAN is off a Bluetooth report switches the LAN on first and
// Bluetooth on, whatever the value.
TEST_F(ControllerReports, BluetoothWhileTheLanIsOffSwitchesTheLanOnFirst) {
    // Has to be in the folder before the panel starts, so that the full push already works with
    // the LAN off.
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kLanWord, kSet | 0}})));
    ASSERT_TRUE(StartSynchronised());
    ASSERT_EQ(Started(kDevconDisable), 1) << "the full push disables the adapter";
    EXPECT_FALSE(Enabled(kBtOn));
    EXPECT_FALSE(Enabled(kLanModeList));

    ASSERT_TRUE(Send("@BT(0)"));
    EXPECT_TRUE(WaitForOsd(kBluetoothOnPicture));
    EXPECT_TRUE(WaitForStarted(kDevconEnable, 1));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E6 bluetooth 1"}));
    EXPECT_EQ(Word(kLanWord), kSet | 1);
    EXPECT_EQ(Word(kBluetoothWord), kSet | 1);
    EXPECT_TRUE(Checked(kLanOn));
    EXPECT_TRUE(Checked(kBtOn));
    EXPECT_TRUE(Enabled(kBtOn));
    EXPECT_TRUE(Enabled(kLanModeList));
    EXPECT_EQ(Text(kDevconText), "O");
    EXPECT_EQ(Text(kAdapterEventText), "L*");
}

TEST_F(ControllerReports, CameraStateClosesTheCameraProgramWhenOff) {
    ASSERT_TRUE(StartSynchronised());
    EXPECT_FALSE(Enabled(kCameraButton));
    // Receives the panel's close request in place of the camera program. TitledWindow answers
    // WM_CLOSE without closing, so the number of requests can still be read afterwards.
    TitledWindow camera("TavCam");

    ASSERT_TRUE(Send("@CM(1)"));
    EXPECT_TRUE(WaitForOsd(kCameraOnPicture));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E8 camera 1"}));
    EXPECT_EQ(Word(kCameraWord), kSet | 1);
    EXPECT_TRUE(Checked(kCameraOn));
    EXPECT_TRUE(Enabled(kCameraButton));
    EXPECT_EQ(camera.Count(WM_CLOSE), 0);
    harness::Screenshot(FindOsd(), "panel_osd_camera_on");

    ClearCommands();
    ASSERT_TRUE(Send("@CM(0)"));
    EXPECT_TRUE(WaitForOsd(kCameraOffPicture));
    EXPECT_TRUE(harness::WaitFor([&] { return camera.Count(WM_CLOSE) == 1; }, 10000));
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E8 camera 0"}));
    EXPECT_EQ(Word(kCameraWord), kSet | 0);
    EXPECT_TRUE(Checked(kCameraOff));
    EXPECT_FALSE(Enabled(kCameraButton));
}

}  // namespace
