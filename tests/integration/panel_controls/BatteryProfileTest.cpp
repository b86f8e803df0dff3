// The battery profile with the real panel and the simulated controller: the
// power status comes from the power status stand-in loaded into the panel,
// a status broadcast tells the panel to look. Unplugged, the profile's
// commands reach the controller, "TavWin.dat" and the controls; replugged,
// the remembered values come back except the one the user changed
// meanwhile. A loose plug and an unknown status change nothing. The "On
// battery" dialog from the tray menu, at the small screen's size.
#include "ControlsSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "PowerStatusStandIn.h"

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

constexpr WPARAM kPowerStatusChange = 10;  // PBT_APMPOWERSTATUSCHANGE
constexpr const char kProfileFile[] = "TavWinBat.dat";
// The settle time is 3 s; a busy machine gets more.
constexpr DWORD kSwitchMs = 15000;

class BatteryProfile : public ::testing::Test, public ControlsFixture {
protected:
    bool WriteProfile(const std::string& text) const {
        return panel_test::WriteFileBytes(folder.file(kProfileFile), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string Profile() const {
        const std::vector<uint8_t> bytes = panel_test::ReadFileBytes(folder.file(kProfileFile));
        return std::string(bytes.begin(), bytes.end());
    }
    bool HasLine(const std::string& line) const {
        return Profile().find(line + "\r\n") != std::string::npos;
    }
    // The mains unplugged (0), back (1) or unknown (255), as the system
    // tells every window.
    bool PowerStatus(int status) {
        if (!standIn.Set(status)) return false;
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(wnd(), WM_POWERBROADCAST, kPowerStatusChange, 0, SMTO_ABORTIFHUNG, 5000,
                                   &result) != 0 &&
               result == 1;
    }
    // The commands since the last ClearCommands once there are `count` (and
    // no more came for a moment).
    Sent WaitForCommands(size_t count) {
        harness::WaitFor([&] { return Commands().size() >= count; }, kSwitchMs);
        harness::PumpMessages(500);
        return Commands();
    }
    void PrintBytes(const char* when) const {
        std::printf("controller bytes %s:", when);
        for (uint8_t b : controller.ReceivedBytes()) std::printf(" %02X", b);
        std::printf("\n");
    }

    harness::PowerStatusStandIn standIn;
};

TEST_F(BatteryProfile, UnplugAppliesTheProfileAndReplugGivesBackAllButTheUsersChange) {
    // On mains: brightness 60 %, WAN, Bluetooth and the camera on, "Auto".
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kBrightnessWord, kSet | 60},
                                                        {kWanWord, kSet | 1},
                                                        {kBluetoothWord, kSet | 1},
                                                        {kCameraWord, kSet | 1}})));
    ASSERT_TRUE(WriteProfile("brightness=20\r\nspeed=power-saving\r\nwan=off\r\nbluetooth=off\r\n"
                             "; my own note\r\n"));
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(standIn.Attach(folder.dir(), panel.process(), harness::PowerStatusStandIn::kMains));

    // A loose plug that ends on the mains, and an unknown status: nothing.
    for (int status : {0, 1, 0, 1}) ASSERT_TRUE(PowerStatus(status));
    EXPECT_EQ(CommandsAfter(4500), Sent{}) << "settled on the mains";
    ASSERT_TRUE(PowerStatus(harness::PowerStatusStandIn::kUnknown));
    EXPECT_EQ(CommandsAfter(4500), Sent{}) << "an unknown source changes nothing";
    EXPECT_EQ(Profile().find("applied=yes"), std::string::npos);

    // Unplugged (after a last bounce): the profile, once, in its order.
    ASSERT_TRUE(MarkSettings());
    ASSERT_TRUE(PowerStatus(1));
    ASSERT_TRUE(PowerStatus(0));
    EXPECT_EQ(WaitForCommands(4),
              (Sent{"E1 brightness 0C", "E4 wan 00", "E6 bluetooth 0", "E5 speed 1"}));
    PrintBytes("at the unplug");
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(Word(kBrightnessWord), kSet | 12);
    EXPECT_EQ(Word(kWanWord), kSet | 0);
    EXPECT_EQ(Word(kBluetoothWord), kSet | 0);
    EXPECT_EQ(Word(kSpeedWord), kSet | 1);
    EXPECT_EQ(Word(kCameraWord), kSet | 1) << "left as it is";
    EXPECT_EQ(SliderPosition(), 20);
    EXPECT_EQ(Text(kSliderText), "20%");
    EXPECT_TRUE(Checked(kWanOff) && !Checked(kWanOn));
    EXPECT_TRUE(Checked(kBtOff) && !Checked(kBtOn));
    EXPECT_EQ(ListSelection(kSpeedList), 1);
    EXPECT_FALSE(Shown(kFullSpeed));
    EXPECT_TRUE(HasLine("applied=yes"));
    EXPECT_TRUE(HasLine("mains.brightness=60"));
    EXPECT_TRUE(HasLine("mains.wan=on"));
    EXPECT_TRUE(HasLine("; my own note"));

    // The user wants the WAN on battery after all.
    ClearCommands();
    ASSERT_TRUE(ShowPanel());
    panel.Click(kWanOn);
    ASSERT_GE(WaitForCommand("E4 wan 01"), 0);
    ClearCommands();

    // Replugged: the remembered values, "Auto" before anything else; the
    // WAN keeps the user's choice.
    ASSERT_TRUE(MarkSettings());
    ASSERT_TRUE(PowerStatus(1));
    EXPECT_EQ(WaitForCommands(3),
              (Sent{"E5 speed 0", "E1 brightness 3C", "E6 bluetooth 1"}));
    PrintBytes("at the replug");
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(Word(kBrightnessWord), kSet | 60);
    EXPECT_EQ(Word(kWanWord), kSet | 1);
    EXPECT_EQ(Word(kBluetoothWord), kSet | 1);
    EXPECT_EQ(Word(kSpeedWord), kSet | 0);
    EXPECT_EQ(SliderPosition(), 60);
    EXPECT_TRUE(Checked(kWanOn));
    EXPECT_TRUE(Checked(kBtOn));
    EXPECT_EQ(ListSelection(kSpeedList), 0);
    EXPECT_TRUE(Shown(kFullSpeed));
    EXPECT_TRUE(HasLine("applied=no"));
    EXPECT_EQ(Profile().find("mains."), std::string::npos) << "nothing left to give back";
}

TEST_F(BatteryProfile, NothingWhileTheLinkIsNotSynchronisedThenTheProfile) {
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kWanWord, kSet | 1}})));
    ASSERT_TRUE(WriteProfile("wan=off\r\n"));
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(standIn.Attach(folder.dir(), panel.process(), harness::PowerStatusStandIn::kMains));
    controller.Unplug();
    ASSERT_TRUE(harness::WaitFor([&] { return !Enabled(IDC_LINK_LABEL); }, 5000));
    ASSERT_TRUE(PowerStatus(0));
    harness::PumpMessages(4500);
    EXPECT_EQ(Word(kWanWord), kSet | 1) << "unchanged while not synchronised";
    EXPECT_EQ(Profile(), "wan=off\r\n") << "nothing remembered, nothing in force";
    ClearCommands();
    ASSERT_TRUE(controller.Plug());
    ASSERT_GE(WaitForCommand("E4 wan 00", kSwitchMs), 0);
    EXPECT_EQ(Word(kWanWord), kSet | 0);
    EXPECT_TRUE(HasLine("applied=yes"));
}

TEST_F(BatteryProfile, TheDialogFromTheTrayMenuShowsAndKeepsTheProfile) {
    ASSERT_TRUE(WriteProfile("brightness=35\r\nwan=off\r\nnote=mine\r\n"));
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(panel.ChooseFromTrayMenu(panel_test::kMenuOnBattery));
    HWND dialog = harness::WaitForWindow("On battery", 5000);
    ASSERT_NE(dialog, nullptr);
    RECT r{};
    GetWindowRect(dialog, &r);
    std::printf("\"On battery\" dialog: %ld x %ld pixels\n", r.right - r.left, r.bottom - r.top);
    EXPECT_LE(r.right - r.left, 800);
    EXPECT_LE(r.bottom - r.top, 480);
    // The entry's text as the list holds it (UTF-16: the list is a
    // window of the other process, and its texts here are ASCII).
    const auto selected = [&](int id) {
        HWND list = GetDlgItem(dialog, id);
        const LRESULT i = SendMessageW(list, CB_GETCURSEL, 0, 0);
        wchar_t text[64] = {};
        if (i >= 0 && SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 63)
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::string ascii;
        for (const wchar_t* c = text; *c; ++c) ascii += static_cast<char>(*c);
        return ascii;
    };
    const struct {
        int list;
        const char* shown;
    } rows[] = {
        {IDC_PROFILE_LIST_FIRST + 0, "35%"},   {IDC_PROFILE_LIST_FIRST + 1, "Leave"},
        {IDC_PROFILE_LIST_FIRST + 2, "Leave"}, {IDC_PROFILE_LIST_FIRST + 3, "Leave"},
        {IDC_PROFILE_LIST_FIRST + 4, "Leave"}, {IDC_PROFILE_LIST_FIRST + 5, "Leave"},
        {IDC_PROFILE_LIST_FIRST + 6, "OFF"},
    };
    for (const auto& row : rows) EXPECT_EQ(selected(row.list), row.shown) << row.list;
    // A row a finger can hit.
    RECT list{};
    GetWindowRect(GetDlgItem(dialog, IDC_PROFILE_LIST_FIRST), &list);
    EXPECT_GE(list.bottom - list.top, 28);
    EXPECT_NE(panel_test::PaintedScreenshot(dialog, "panel_on_battery"), "");

    // Camera off on battery, brightness left: kept, the note too.
    SendMessageA(GetDlgItem(dialog, IDC_PROFILE_LIST_FIRST + 5), CB_SETCURSEL, 2, 0);
    SendMessageA(GetDlgItem(dialog, IDC_PROFILE_LIST_FIRST + 0), CB_SETCURSEL, 0, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(harness::WaitForNoWindow("On battery", 5000));
    EXPECT_TRUE(harness::WaitFor([&] { return HasLine("camera=off"); }, 3000));
    EXPECT_TRUE(HasLine("brightness=leave"));
    EXPECT_TRUE(HasLine("wan=off"));
    EXPECT_TRUE(HasLine("note=mine"));
    EXPECT_TRUE(panel.Answers());
}

}  // namespace
