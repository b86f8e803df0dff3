// TavWin when the controller misbehaves or goes away, and over a long run
// without one: the panel keeps running and answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "PanelSupport.h"

#include <psapi.h>
#include "SimulatedController.h"

using namespace panel_test;

namespace {

class PanelFaultTest : public ::testing::Test {
protected:
    void Start(bool answerSync = true) {
        controller.SetAnswerSync(answerSync);
        ASSERT_TRUE(controller.Plug());
        ASSERT_TRUE(answerSync ? StartSynchronised(controller, panel) : StartLinked(controller, panel));
    }
    int Pushes() const {
        int n = 0;
        for (const std::string& command : controller.CommandTexts()) n += command == "E9 push-begin 1";
        return n;
    }
    // The panel still turns "@SK(66)" into showing or hiding itself.
    bool TogglesOnKeyB(bool expectVisible) {
        if (!controller.SendText("@SK(66)")) return false;
        return harness::WaitFor([&] { return panel.Visible() == expectVisible; }, 10000);
    }
    // Waits until the panel has read and parsed everything sent so far.
    // Until then a key may come in a chunk dropped because the read queue is
    // still full, or land in a frame that a dropped chunk left open (an "@"
    // inside a frame is data, so the key would be lost in it). A brightness
    // report after a ")" that closes any such frame shows the end: its level
    // in "TavWin.dat". It is sent again each second, since it may be dropped
    // too; the copies that follow change nothing.
    bool ThroughEverythingSent() {
        const std::string settings = folder.file("TavWin.dat");
        return harness::WaitFor(
            [&] {
                controller.SendText(")@LB(60)");
                return harness::WaitFor([&] { return WordAt(ReadFileBytes(settings), 8) == 0x8000003Cu; }, 1000);
            },
            30000);
    }

    sim::SimulatedController controller;
    PanelFolder folder;
    Panel panel{folder};
};

// The controller goes away mid-run (a cable, a hub reset, re-enumeration
// after hibernation) and comes back: the label shows the Disconnected state
// at once, nothing is sent meanwhile, and once back the controller is
// synchronised and gets both pushes, as after the start-up.
TEST_F(PanelFaultTest, ControllerGoneMidRunAndBack) {
    Start();
    ASSERT_TRUE(TogglesOnKeyB(true));
    ASSERT_TRUE(harness::WaitFor([&] { return Pushes() == 2; }, 10000));
    controller.Unplug();
    EXPECT_TRUE(harness::WaitFor(
        [&] { return panel.ItemText(kLinkLabel) == "XCOM-EO" && !panel.ItemEnabled(kLinkLabel); }, 5000))
        << panel.ItemText(kLinkLabel);
    EXPECT_TRUE(panel.process().Running());
    // A command while the controller is gone goes nowhere, also not later.
    panel.Click(kCalibrateButton);
    HWND box = WaitForMessageBox(panel.pid(), "Touch Screen Calibration", 5000);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PressMessageBoxButton(box, IDYES));
    harness::PumpMessages(300);
    controller.ClearRecords();

    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(controller.WaitForPanel(5000)) << "the link is opened again";
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 5000)) << "synchronised";
    EXPECT_EQ(panel.ItemText(kLinkLabel).rfind("XCOM", 0), 0u);
    EXPECT_NE(panel.ItemText(kLinkLabel), "XCOM-EO");
    EXPECT_TRUE(harness::WaitFor([&] { return Pushes() == 2; }, 10000)) << "short and full push";
    for (const std::string& command : controller.CommandTexts())
        EXPECT_NE(command.rfind("E3", 0), 0u) << "sent after the controller came back: " << command;
    EXPECT_TRUE(TogglesOnKeyB(false)) << "hot keys work again";
}

TEST_F(PanelFaultTest, ControllerThatNeverAnswersTheSyncRequest) {
    Start(false);
    ASSERT_TRUE(controller.WaitForSyncRequest(10000));
    harness::PumpMessages(500);
    const DWORD windowStart = GetTickCount();
    const int before = controller.SyncRequests();
    harness::PumpMessages(5000);
    const int inFive = controller.SyncRequests() - before;
    const DWORD window = GetTickCount() - windowStart;
    std::printf("%d sync requests in %lu ms\n", inFive, static_cast<unsigned long>(window));
    EXPECT_TRUE(RepeatsEvery(inFive, window, 500));
    EXPECT_EQ(panel.ItemText(kLinkLabel), "XCOM3");
    EXPECT_FALSE(panel.ItemEnabled(kLinkLabel));
    EXPECT_LT(controller.WaitForCommand("E9", 100), 0) << "no state push before synchronisation";
    // Hot keys are not parsed before synchronisation.
    ASSERT_TRUE(controller.SendText("@SK(66)"));
    harness::PumpMessages(1500);
    EXPECT_FALSE(panel.Visible());
    EXPECT_TRUE(panel.Answers());
}

// Far more input than the read queue (4191 bytes) and the receive ring hold,
// in big reports: some is dropped, the panel keeps going and the next
// message acts.
TEST_F(PanelFaultTest, InputFloodLargerThanTheQueue) {
    Start();
    ASSERT_TRUE(controller.SetReportSize(1024));
    std::string flood;
    while (flood.size() < 60000) flood += "@SK(2)zz@XH(7)";
    ASSERT_TRUE(controller.SendText(flood));
    ASSERT_TRUE(controller.WaitForSent(10000));
    EXPECT_TRUE(panel.Answers());
    ASSERT_TRUE(controller.SetReportSize(9));
    ASSERT_TRUE(ThroughEverythingSent());
    EXPECT_TRUE(TogglesOnKeyB(true));
    EXPECT_TRUE(TogglesOnKeyB(false));
}

// A frame that never closes, longer than the 4100-byte accumulator: it is
// dropped, and what follows its end is parsed again.
TEST_F(PanelFaultTest, FrameWithoutClosingParenthesisLongerThanTheAccumulator) {
    Start();
    ASSERT_TRUE(controller.SetReportSize(256));
    ASSERT_TRUE(controller.SendText("@SK(" + std::string(6000, '6')));
    ASSERT_TRUE(controller.WaitForSent(5000));
    harness::PumpMessages(1000);
    EXPECT_TRUE(panel.Answers());
    ASSERT_TRUE(controller.SendText(")"));
    harness::PumpMessages(500);
    EXPECT_FALSE(panel.Visible()) << "the over-long frame did not act";
    ASSERT_TRUE(ThroughEverythingSent());
    EXPECT_FALSE(panel.Visible()) << "the over-long frame did not act";
    EXPECT_TRUE(TogglesOnKeyB(true));
}

// Half a minute of failed connect attempts: the panel's handle count stays flat
// (GetProcessHandleCount answers 0 under Wine; the system handle table is
// read instead).
TEST(PanelLongRun, HandleCountStaysFlatOverHalfAMinuteOfFailedAttempts) {
    sim::SimulatedController controller;  // not plugged in
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM-EO"; }, 5000));
    harness::PumpMessages(3000);
    const DWORD windowStart = GetTickCount();
    const sim::StandInCounters startCounters = sim::ReadStandInCounters();
    const int start = HandleCount(panel.pid());
    ASSERT_GT(start, 0);
    int highest = start;
    constexpr int kSeconds = 30;
    for (int second = 0; second < kSeconds; ++second) {
        harness::PumpMessages(1000);
        highest = std::max(highest, HandleCount(panel.pid()));
    }
    const int end = HandleCount(panel.pid());
    const sim::StandInCounters endCounters = sim::ReadStandInCounters();
    const DWORD window = GetTickCount() - windowStart;
    const long attempts = endCounters.listsCreated - startCounters.listsCreated;
    std::printf("handles: %d at start, %d after %d s, highest %d; %ld attempts\n", start, end, kSeconds,
                highest, attempts);
    EXPECT_TRUE(RepeatsEvery(attempts, window, 500));
    EXPECT_LE(end, start) << "no handle left behind by a failed attempt";
    EXPECT_LE(highest, start + 4);
    EXPECT_EQ(endCounters.listsDestroyed - startCounters.listsDestroyed, attempts);
    EXPECT_TRUE(panel.Answers());
}

// The panel's private memory in bytes (0 when it cannot be read).
size_t PrivateBytes(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const BOOL ok = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    return ok ? counters.PagefileUsage : 0;
}

// The controller gone and back again and again: every time the panel finds
// it again, and its handles and memory stay flat (a cycle that kept its
// device handle, events or thread would add several handles each time).
TEST(PanelLongRun, ControllerGoneAndBackRepeatedly) {
    constexpr int kCycles = 25;
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    auto cycle = [&] {
        controller.Unplug();
        const bool gone = harness::WaitFor([&] { return !panel.ItemEnabled(kLinkLabel); }, 10000);
        return controller.Plug() && gone &&
               harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 5000);
    };
    ASSERT_TRUE(harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 5000));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cycle());  // settle
    harness::PumpMessages(1000);
    const int startHandles = HandleCount(panel.pid());
    const size_t startMemory = PrivateBytes(panel.pid());
    int found = 0;
    for (int i = 0; i < kCycles; ++i) found += cycle();
    harness::PumpMessages(1000);
    const int endHandles = HandleCount(panel.pid());
    const size_t endMemory = PrivateBytes(panel.pid());
    std::printf("gone and back %d times: found again %d; handles %d -> %d; private bytes %zu -> %zu\n",
                kCycles, found, startHandles, endHandles, startMemory, endMemory);
    EXPECT_EQ(found, kCycles);
    EXPECT_LE(endHandles, startHandles + 2);
    if (startMemory > 0) {
        EXPECT_LE(endMemory, startMemory + 512 * 1024);
    }
    EXPECT_TRUE(controller.SendText("@SK(66)"));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 5000));
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

}  // namespace
