// The hardware hot keys ("@SK(" codes 33, 37, 40, 41, 42, 49, 54), the
// brightness slider and the panel's own switches: commands, devcon starts,
// settings words, controls and the on-screen display.
#include "ControlsSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

class HotKeys : public ::testing::Test, public ControlsFixture {};

// Key 33 flips the wireless LAN: devcon disables or enables the adapter,
// the Bluetooth boxes and the power-mode list follow, nothing goes to the
// controller.
TEST_F(HotKeys, Key33TogglesTheWirelessLan) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_EQ(Started(kDevconEnable), 1) << "from the full push";
    ASSERT_TRUE(Key(33));
    EXPECT_TRUE(WaitForOsd(kLanOffPicture));
    EXPECT_TRUE(WaitForStarted(kDevconDisable, 1));
    EXPECT_EQ(Word(kLanWord), kSet | 0);
    EXPECT_TRUE(Checked(kLanOff));
    EXPECT_FALSE(Checked(kLanOn));
    EXPECT_FALSE(Enabled(kBtOn));
    EXPECT_FALSE(Enabled(kBtOff));
    EXPECT_FALSE(Enabled(kLanModeList));
    EXPECT_EQ(Text(kDevconText), "X");
    EXPECT_EQ(Text(kLinkPollText), "-");
    EXPECT_EQ(Text(kAdapterEventText), "L*");
    harness::Screenshot(FindOsd(), "panel_osd_lan_off");

    ASSERT_TRUE(Key(33));
    EXPECT_TRUE(WaitForOsd(kLanOnPicture));
    EXPECT_TRUE(WaitForStarted(kDevconEnable, 2));
    EXPECT_EQ(Word(kLanWord), kSet | 1);
    EXPECT_TRUE(Checked(kLanOn));
    EXPECT_TRUE(Enabled(kBtOn));
    EXPECT_TRUE(Enabled(kLanModeList));
    EXPECT_EQ(Text(kDevconText), "O");
    EXPECT_EQ(CommandsAfter(300), Sent{});
    EXPECT_EQ(Started(kDevconDisable), 1);
    EXPECT_EQ(Started(kDevconEnable), 2);
}

// Key 54 switches the LAN power-save mode (and the LAN on first when it is
// off); the adapter is looked at at once, and without an address the poll
// counts on.
TEST_F(HotKeys, Key54SwitchesTheLanPowerMode) {
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(ListSelection(kLanModeList), 0);
    ASSERT_TRUE(Key(54));
    EXPECT_TRUE(WaitForOsd(kLanNormalPicture));
    EXPECT_EQ(ListSelection(kLanModeList), 1);
    EXPECT_EQ(Word(kLanModeWord), kSet | 1);
    EXPECT_EQ(Text(kLinkPollText), "1") << "no adapter with an address here";
    harness::Screenshot(FindOsd(), "panel_osd_lan_normal");

    ASSERT_TRUE(Key(54));
    EXPECT_TRUE(WaitForOsd(kLanPowerSavePicture));
    EXPECT_EQ(ListSelection(kLanModeList), 0);
    EXPECT_EQ(Word(kLanModeWord), kSet | 0);
    EXPECT_EQ(CommandsAfter(300), Sent{});
    EXPECT_EQ(Started(kDevconEnable), 1) << "the LAN was on: no devcon";
}

TEST_F(HotKeys, Key54WithTheLanOffSwitchesItOnFirst) {
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kLanWord, kSet | 0}, {kLanModeWord, kSet | 1}})));
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(ListSelection(kLanModeList), 1);
    ASSERT_TRUE(Key(54));
    EXPECT_TRUE(WaitForOsd(kLanPowerSavePicture));
    EXPECT_TRUE(WaitForStarted(kDevconEnable, 1));
    EXPECT_EQ(Word(kLanWord), kSet | 1);
    EXPECT_EQ(Word(kLanModeWord), kSet | 0);
    EXPECT_TRUE(Checked(kLanOn));
    EXPECT_EQ(ListSelection(kLanModeList), 0);
}

// The mute key and both volume keys read the mixer and show the volume
// display; Wine has no mixer device here, so it shows 0 % without the mute
// mark.
TEST_F(HotKeys, VolumeAndMuteKeysShowTheVolumeDisplay) {
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(Text(kMixerText), "0");
    ASSERT_TRUE(MarkSettings());
    for (int code : {40, 41, 42}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(WaitForOsdHidden());
        ASSERT_TRUE(Key(code));
        EXPECT_TRUE(WaitForOsd(kVolumePicture));
        const OsdView osd = ReadOsd();
        EXPECT_EQ(osd.percentText, "0%");
        EXPECT_EQ(osd.resolutionText, "");
    }
    harness::Screenshot(FindOsd(), "panel_osd_volume");
    EXPECT_EQ(CommandsAfter(300), Sent{});
    EXPECT_FALSE(SavedSinceMark());

    // A mixer notice that is not for the panel's mixer opens nothing.
    ASSERT_TRUE(WaitForOsdHidden());
    DWORD_PTR result = 1;
    EXPECT_TRUE(SendMessageTimeoutA(wnd(), 0x3D1, 0x1234, 7, SMTO_ABORTIFHUNG, 3000, &result));
    EXPECT_EQ(result, 0u);
    harness::PumpMessages(300);
    EXPECT_FALSE(ReadOsd().visible);
}

// Key 37 asks the system to switch the display off through the panel's own
// window; nothing goes to the controller and nothing is shown.
TEST_F(HotKeys, Key37SwitchesTheDisplayOffQuietly) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(MarkSettings());
    ASSERT_TRUE(Key(37));
    EXPECT_EQ(CommandsAfter(800), Sent{});
    EXPECT_FALSE(ReadOsd().visible);
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_TRUE(panel.Answers());
    EXPECT_FALSE(panel.Visible());
}

// Key 49 shows the resolution picker with the mode in use; a second press
// while it is up steps on; when it hides, the mode last shown is switched
// to (here the only one the system accepts, the one in use).
TEST_F(HotKeys, Key49ShowsAndStepsTheResolutionPicker) {
    ASSERT_TRUE(StartSynchronised());
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    char inUse[32];
    std::snprintf(inUse, sizeof inUse, "%dx%d", width, height);
    ASSERT_TRUE(Key(49));
    EXPECT_TRUE(WaitForOsd(kResolutionPicture));
    OsdView osd = ReadOsd();
    EXPECT_EQ(osd.resolutionText, inUse);
    EXPECT_EQ(osd.percentText, "");
    harness::Screenshot(FindOsd(), "panel_osd_resolution");
    ASSERT_TRUE(Key(49));
    harness::PumpMessages(400);
    osd = ReadOsd();
    EXPECT_TRUE(osd.visible);
    std::printf("second press shows %s\n", osd.resolutionText.c_str());
    EXPECT_FALSE(osd.resolutionText.empty());
    ASSERT_TRUE(WaitForOsdHidden(4000));
    harness::PumpMessages(500);
    // Under Wine on the virtual display only the mode in use passes the
    // test, so the picker switches nothing.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
    EXPECT_EQ(CommandsAfter(200), Sent{});
    EXPECT_TRUE(panel.Answers());
}

}  // namespace
