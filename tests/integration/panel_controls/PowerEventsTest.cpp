// Suspend and resume broadcasts sent to the panel: what a suspend does and
// silences, and the two state pushes after a resume, exactly.
#include "ControlsSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

constexpr WPARAM kQuerySuspend = 0, kQuerySuspendFailed = 2, kSuspend = 4, kResumeCritical = 6, kResumeSuspend = 7,
                 kResumeAutomatic = 18, kPowerStatusChange = 10;
// Status texts of the power counters.
constexpr int kSuspendRequestsText = 1049, kSuspendsText = 1059, kResumesText = 1047,
              kCriticalText = 1048, kUserText = 1060, kAutomaticText = 1061, kActedText = 1058;

class PowerEvents : public ::testing::Test, public ControlsFixture {
protected:
    LRESULT Power(WPARAM event) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(wnd(), WM_POWERBROADCAST, event, 0, SMTO_ABORTIFHUNG, 5000, &result))
            return -1;
        return static_cast<LRESULT>(result);
    }
    // Indexes of the "push-begin" commands seen so far.
    std::vector<size_t> Pushes() const {
        std::vector<size_t> at;
        const std::vector<std::string> sent = Commands();
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i] == "E9 push-begin 1") at.push_back(i);
        return at;
    }
    double MsOf(size_t index) const { return controller.Commands()[index].ms; }
};

TEST_F(PowerEvents, SuspendActsOnceAndSilencesEveryTimer) {
    TitledWindow camera("TavCam");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    camera.Clear();

    ASSERT_TRUE(MarkSettings());
    EXPECT_EQ(Power(kQuerySuspend), 1) << "a suspend query is granted";
    EXPECT_EQ(Text(kSuspendRequestsText), "1");
    EXPECT_EQ(Text(kSuspendsText), "1");
    EXPECT_TRUE(WaitForSave());
    EXPECT_TRUE(harness::WaitFor([&] { return camera.Count(WM_CLOSE) == 1; }, 2000));

    // The suspend itself after the query: counted, nothing else.
    ASSERT_TRUE(MarkSettings());
    EXPECT_EQ(Power(kSuspend), 1);
    EXPECT_EQ(Text(kSuspendRequestsText), "2");
    EXPECT_EQ(Text(kSuspendsText), "1");
    harness::PumpMessages(300);
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(camera.Count(WM_CLOSE), 1);

    // Nothing is parsed and nothing leaves while suspended.
    ASSERT_TRUE(Send("@LB(60)"));
    SendMessageA(wnd(), 0x408, 0, 0x00E30101);  // calibration request
    EXPECT_EQ(CommandsAfter(800), Sent{});
    EXPECT_EQ(SliderPosition(), 50);

    // The automatic resume acts: first what waited, then the short push;
    // the report that waited is handled after it.
    EXPECT_EQ(Power(kResumeAutomatic), 1);
    EXPECT_EQ(Text(kResumesText), "1");
    EXPECT_EQ(Text(kAutomaticText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 3000));
    const Sent sent = Commands();
    ASSERT_GE(sent.size(), 8u);
    const Sent first(sent.begin(), sent.begin() + 8);
    EXPECT_EQ(first, (Sent{"E3 calibrate 1", "E9 push-begin 1", "E1 brightness 2B", "E4 wan 00",
                           "E5 speed 0", "E6 bluetooth 0", "E8 camera 0", "E7 full-speed 4"}));
    EXPECT_TRUE(harness::WaitFor([&] { return SliderPosition() == 60; }, 2000));
    EXPECT_TRUE(WaitForOsd(kBrightness0Picture + 6));

    // The user's resume that follows an automatic one is only counted.
    EXPECT_EQ(Power(kResumeSuspend), 1);
    EXPECT_EQ(Text(kResumesText), "2");
    EXPECT_EQ(Text(kUserText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    harness::PumpMessages(1500);
    EXPECT_EQ(Pushes().size(), 2u) << "no third push";
}

// The settings are read again before the pushes, so a file changed while
// the machine slept is what the controller gets; the full push cycles the
// camera, asks devcon and tells the aging tool.
TEST_F(PowerEvents, ResumePushesTheReloadedStateShortThenFull) {
    TitledWindow aging("TavAging");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    aging.Clear();
    const int devcon = Started(kDevconEnable);

    ASSERT_EQ(Power(kSuspend), 1);
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kBrightnessWord, kSet | 0x9C},
                                                        {kWanWord, kSet | 1},
                                                        {kSpeedWord, kSet | 1},
                                                        {kCameraWord, kSet | 1},
                                                        {kFullSpeedWord, kSet | 0}})));
    ClearCommands();
    ASSERT_EQ(Power(kResumeSuspend), 1);
    EXPECT_EQ(Text(kUserText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    ASSERT_GE(WaitForCommandFrom("E8 camera 1", 8, 4000), 0) << "the camera on again";
    harness::PumpMessages(300);

    const Sent expected = {
        "E9 push-begin 1", "E1 brightness 9C", "E4 wan 01", "E5 speed 1", "E6 bluetooth 0",
        "E8 camera 1",     "E7 full-speed 0",
        "E9 push-begin 1", "E1 brightness 9C", "E4 wan 01", "E5 speed 1", "E6 bluetooth 0",
        "E8 camera 0",     "E7 full-speed 0",
        "E8 camera 1",
    };
    EXPECT_EQ(Commands(), expected);
    if (Commands().size() == expected.size()) {
        const double full = MsOf(7) - MsOf(0), camera = MsOf(14) - MsOf(12);
        std::printf("full push %.0f ms after the short one, camera off for %.0f ms\n", full, camera);
        // Commands leave on the 40 ms report tick, and under load Wine delivers
        // a tick late now and then (then the next one early), so a span
        // between two reports can come out up to about 100 ms shorter than
        // the timer that separates the commands.
        EXPECT_GE(full, 400.0);
        EXPECT_LE(full, 900.0);
        EXPECT_GE(camera, 900.0);
        EXPECT_LE(camera, 1500.0);
    }
    EXPECT_TRUE(WaitForStarted(kDevconEnable, devcon + 1));
    ASSERT_EQ(aging.Count(0x409), 1);
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E00000);
    EXPECT_EQ(aging.Of(0x409)[0].wParam, reinterpret_cast<WPARAM>(wnd()));
}

TEST_F(PowerEvents, CriticalResumeWaitsASecondForTheFullPush) {
    ASSERT_TRUE(StartSynchronised());
    // A user's resume without a suspend before it: counted only.
    EXPECT_EQ(Power(kResumeSuspend), 1);
    EXPECT_EQ(Text(kUserText), "1");
    EXPECT_EQ(Text(kActedText), "-");
    EXPECT_EQ(CommandsAfter(1000), Sent{});

    ASSERT_EQ(Power(kSuspend), 1);
    ASSERT_EQ(Power(kResumeCritical), 1);
    EXPECT_EQ(Text(kCriticalText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 4000));
    const std::vector<size_t> at = Pushes();
    const double gap = MsOf(at[1]) - MsOf(at[0]);
    std::printf("full push %.0f ms after a critical resume\n", gap);
    EXPECT_GE(gap, 900.0);  // a late report tick can shorten a span by up to ~100 ms
    EXPECT_LE(gap, 1500.0);
    EXPECT_EQ(at[1] - at[0], 7u);
}

TEST_F(PowerEvents, OtherEventsAreAnsweredAndIgnored) {
    ASSERT_TRUE(StartSynchronised());
    for (WPARAM event : {kPowerStatusChange, WPARAM{5}, WPARAM{0x8013}, WPARAM{0xFFFF}})
        EXPECT_EQ(Power(event), 1) << event;
    for (int text : {kSuspendRequestsText, kSuspendsText, kResumesText, kActedText})
        EXPECT_EQ(Text(text), "-") << text;
    // Not suspended: reports are still handled.
    ASSERT_TRUE(Send("@PE(1)"));
    EXPECT_GE(WaitForCommand("E4 wan 01"), 0);
}

// "TavWin.dat" held open by another program during a resume (no sharing):
// the reload keeps the state in memory, the push sends it, and the file is
// not written over with the defaults.
TEST_F(PowerEvents, SettingsHeldOpenDuringAResumeKeepTheStateAndTheFile) {
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kBrightnessWord, kSet | 0x64}})));
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    ASSERT_EQ(Power(kSuspend), 1);
    ASSERT_TRUE(WaitForSave());
    const std::vector<uint8_t> saved = Settings();
    HANDLE held = CreateFileA(folder.file("TavWin.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ClearCommands();
    EXPECT_EQ(Power(kResumeSuspend), 1);
    EXPECT_GE(WaitForCommand("E1 brightness 64"), 0) << "the state held, not the default 2B";
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 3000));
    harness::PumpMessages(300);
    CloseHandle(held);
    for (const std::string& sent : Commands()) EXPECT_NE(sent, "E1 brightness 2B");
    EXPECT_EQ(Settings(), saved) << "the file is left alone";
    EXPECT_EQ(panel_test::FindMessageBox(pid(), "TavWin"), nullptr);
}

// Another program vetoes the suspend: no resume follows, and the panel must
// not stay silenced. Nothing is reloaded or pushed.
TEST_F(PowerEvents, VetoedSuspendLeavesThePanelAlive) {
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    ClearCommands();
    EXPECT_EQ(Power(kQuerySuspend), 1);
    EXPECT_EQ(Power(kQuerySuspendFailed), 1);
    EXPECT_EQ(Text(kActedText), "-") << "no resume was acted on";
    ASSERT_TRUE(Send("@SK(66)"));  // key B shows the panel
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 3000));
    EXPECT_TRUE(Pushes().empty()) << "nothing pushed after the veto";
}

}  // namespace
