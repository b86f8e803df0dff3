// Suspend and resume broadcasts sent to the panel: what a suspend does and
// silences, and the two state pushes after a resume, exactly.
#include "ControlsSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "framework/Handle.h"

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
    EXPECT_TRUE(harness::WaitFor([&] { return camera.Count(WM_CLOSE) == 1; }, 10000));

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
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 10000));
    const Sent sent = Commands();
    ASSERT_GE(sent.size(), 8u);
    const Sent first(sent.begin(), sent.begin() + 8);
    EXPECT_EQ(first, (Sent{"E3 calibrate 1", "E9 push-begin 1", "E1 brightness 2B", "E4 wan 00",
                           "E5 speed 0", "E6 bluetooth 0", "E8 camera 0", "E7 full-speed 4"}));
    EXPECT_TRUE(harness::WaitFor([&] { return SliderPosition() == 60; }, 10000));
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
    const double resumed = controller.ElapsedMs();
    ASSERT_EQ(Power(kResumeSuspend), 1);
    EXPECT_EQ(Text(kUserText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    ASSERT_GE(WaitForCommandFrom("E8 camera 1", 8, 10000), 0) << "the camera on again";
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
        std::printf("full push %.0f ms after the short one, camera off for %.0f ms\n", MsOf(7) - MsOf(0),
                    MsOf(14) - MsOf(12));
        // The full push waits 500 ms from the resume, the camera a second
        // more.
        EXPECT_TRUE(panel_test::ArrivesAfterItsWait(resumed, MsOf(7), 500)) << "the full push";
        EXPECT_TRUE(panel_test::ArrivesAfterItsWait(resumed, MsOf(14), 500 + 1000)) << "the camera on again";
    }
    EXPECT_TRUE(WaitForStarted(kDevconEnable, devcon + 1));
    ASSERT_EQ(aging.Count(0x409), 1);
    EXPECT_EQ(aging.Of(0x409)[0].lParam, 0x00E00000);
    EXPECT_EQ(aging.Of(0x409)[0].wParam, reinterpret_cast<WPARAM>(wnd()));
}

// A "TavAging" window on a thread of its own. It takes its messages as any
// window does, but the first notice with `stallOn` is not answered until
// Release (or 10 s), so the panel's send waits for it and other programs'
// sent messages run inside that wait.
class StalledAgingTool {
public:
    explicit StalledAgingTool(LPARAM stallOn)
        : stallOn_(stallOn),
          created_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          stalled_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = std::thread([this] { Run(); });
        WaitForSingleObject(created_.get(), 10000);
    }
    ~StalledAgingTool() {
        SetEvent(release_.get());
        SetEvent(stop_.get());
        thread_.join();
    }
    StalledAgingTool(const StalledAgingTool&) = delete;
    StalledAgingTool& operator=(const StalledAgingTool&) = delete;

    bool ok() const { return FindWindowA(nullptr, "TavAging") != nullptr; }
    // True once the notice to stall on arrived (the panel now waits).
    bool WaitForStall(DWORD ms) { return WaitForSingleObject(stalled_.get(), ms) == WAIT_OBJECT_0; }
    void Release() { SetEvent(release_.get()); }
    std::vector<LPARAM> Notices() {
        std::lock_guard<std::mutex> lock(mutex_);
        return notices_;
    }

private:
    void Run() {
        harness::MessageWindow window({"TavStalledAgingTool"}, "TavAging",
                                      [this](UINT msg, WPARAM, LPARAM l) -> std::optional<LRESULT> {
                                          if (msg != 0x409) return std::nullopt;
                                          {
                                              std::lock_guard<std::mutex> lock(mutex_);
                                              notices_.push_back(l);
                                          }
                                          if (l == stallOn_ && !stalled()) {
                                              SetEvent(stalled_.get());
                                              WaitForSingleObject(release_.get(), 10000);
                                          }
                                          return 0;
                                      });
        SetEvent(created_.get());
        const DWORD start = GetTickCount();
        HANDLE stop = stop_.get();
        while (GetTickCount() - start < 120000 &&
               MsgWaitForMultipleObjects(1, &stop, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
    }
    bool stalled() const { return WaitForSingleObject(stalled_.get(), 0) == WAIT_OBJECT_0; }

    const LPARAM stallOn_;
    fx::UniqueHandle created_, stalled_, release_, stop_;
    std::mutex mutex_;
    std::vector<LPARAM> notices_;
    std::thread thread_;
};

// The speed report makes the panel tell the aging tool, which does not
// answer; a suspend comes while the panel waits for it, inside the parse run.
// The run ends there: the reports after it in the same run are neither
// applied, saved nor sent, then or after the resume, whose push carries the
// state saved at the suspend.
TEST_F(PowerEvents, SuspendWhileAReportWaitsEndsTheParseRun) {
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    const int slider = SliderPosition();
    constexpr LPARAM kPowerSavingNotice = 0x00E50101;  // speed mode 1
    StalledAgingTool aging(kPowerSavingNotice);
    ASSERT_TRUE(aging.ok());
    ClearCommands();

    // Brightness 60, WAN on and key B (shows the panel) follow the speed
    // report in the same run: one input report, so that all of it is in the
    // panel's ring before the run begins (bytes read after the suspend are
    // parsed after the resume).
    ASSERT_TRUE(controller.SetReportSize(32));
    ASSERT_TRUE(Send("@SM(1)@LB(60)@PE(1)@SK(66)"));
    ASSERT_TRUE(aging.WaitForStall(10000)) << "the panel did not notify the aging tool";
    EXPECT_EQ(Power(kSuspend), 1) << "the suspend is handled inside the panel's wait";
    EXPECT_EQ(Word(kSpeedWord), kSet | 1) << "the suspend saved the speed report's change";
    const std::vector<uint8_t> atSuspend = Settings();
    aging.Release();

    harness::PumpMessages(1000);
    EXPECT_EQ(Commands(), Sent{}) << "nothing leaves while suspended";
    EXPECT_EQ(Settings(), atSuspend) << "nothing saved over the suspend's record";
    EXPECT_EQ(SliderPosition(), slider);
    EXPECT_FALSE(Checked(kWanOn));
    EXPECT_FALSE(panel.Visible());

    // The resume pushes the state saved at the suspend; the rest of the
    // interrupted run never comes.
    EXPECT_EQ(Power(kResumeAutomatic), 1);
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 10000));
    harness::PumpMessages(500);
    const Sent sent = Commands();
    ASSERT_GE(sent.size(), 8u);
    EXPECT_EQ(Sent(sent.begin(), sent.begin() + 8),
              (Sent{"E5 speed 1", "E9 push-begin 1", "E1 brightness 2B", "E4 wan 00", "E5 speed 1",
                    "E6 bluetooth 0", "E8 camera 0", "E7 full-speed 4"}))
        << "what the speed report queued before the wait, then the short push";
    for (const std::string& command : sent) {
        EXPECT_NE(command, "E1 brightness 3C");
        EXPECT_NE(command, "E4 wan 01");
    }
    EXPECT_EQ(SliderPosition(), slider);
    EXPECT_FALSE(Checked(kWanOn));
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(Settings(), atSuspend);
    EXPECT_EQ(aging.Notices(), (std::vector<LPARAM>{kPowerSavingNotice, 0x00E00000}))
        << "the speed change, then the full push";

    // Reports after the resume are handled as ever.
    ASSERT_TRUE(Send("@PE(1)"));
    EXPECT_GE(WaitForCommand("E4 wan 01"), 0);
}

TEST_F(PowerEvents, CriticalResumeWaitsASecondForTheFullPush) {
    ASSERT_TRUE(StartSynchronised());
    // A user's resume without a suspend before it: counted only.
    EXPECT_EQ(Power(kResumeSuspend), 1);
    EXPECT_EQ(Text(kUserText), "1");
    EXPECT_EQ(Text(kActedText), "-");
    EXPECT_EQ(CommandsAfter(1000), Sent{});

    ASSERT_EQ(Power(kSuspend), 1);
    const double resumed = controller.ElapsedMs();
    ASSERT_EQ(Power(kResumeCritical), 1);
    EXPECT_EQ(Text(kCriticalText), "1");
    EXPECT_EQ(Text(kActedText), "1");
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 10000));
    const std::vector<size_t> at = Pushes();
    std::printf("full push %.0f ms after the short one\n", MsOf(at[1]) - MsOf(at[0]));
    EXPECT_TRUE(panel_test::ArrivesAfterItsWait(resumed, MsOf(at[1]), 1000));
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
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes().size() == 2; }, 10000));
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
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    EXPECT_TRUE(Pushes().empty()) << "nothing pushed after the veto";
}

}  // namespace
