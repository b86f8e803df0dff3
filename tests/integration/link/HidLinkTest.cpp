// CHidLink against the simulated controller: finding interface MI_05, reading
// input reports into the queue, writing output reports, closing, and that
// failed or repeated opens leave no handles behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "SimulatedController.h"
#include "common/SuiteWindows.h"
#include "panel/link/HidLink.h"

namespace {

// Handles this process holds, from the system handle table.
long OwnHandleCount() {
    struct Entry {
        USHORT pid;
        USHORT creatorBackTraceIndex;
        UCHAR objectType;
        UCHAR attributes;
        USHORT value;
        PVOID object;
        ULONG access;
    };
    using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return -1;
    std::vector<unsigned char> buffer(1 << 16);
    for (int attempt = 0; attempt < 10; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == static_cast<LONG>(0xC0000004)) {  // buffer too small
            buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status != 0) return -1;
        const ULONG count = *reinterpret_cast<ULONG*>(buffer.data());
        const Entry* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(void*));
        const USHORT self = static_cast<USHORT>(GetCurrentProcessId());
        long own = 0;
        for (ULONG i = 0; i < count; ++i) own += entries[i].pid == self;
        return own;
    }
    return -1;
}

class HidLinkTest : public ::testing::Test {
protected:
    HidLinkTest() : sink("HidLinkTestSink") {}

    int Notifications() const {
        int n = 0;
        for (const auto& r : sink.received()) n += r.message == WM_HIDLINK_DATA;
        return n;
    }
    std::string TakeQueued() {
        std::string text;
        uint8_t b = 0;
        while (link.Queue().Get(b)) text += static_cast<char>(b);
        return text;
    }

    harness::RecordingWindow sink;
    sim::SimulatedController controller;
    CHidLink link;
};

TEST_F(HidLinkTest, OpensOnlyTheControllersInterface5) {
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(link.Open(sink.hwnd()));
    EXPECT_TRUE(link.IsRunning());
    EXPECT_STREQ(link.Product(), sim::kControllerProduct);
    ASSERT_TRUE(controller.WaitForPanel(10000));
    // The controller's MI_00 (same ids) and the other device were opened and
    // closed again; only MI_05 stays open. The simulator sees a close when
    // its pipe's pending read ends, which on a loaded machine may come after
    // the link is open.
    EXPECT_TRUE(harness::WaitFor([&] {
        const auto now = controller.Interfaces();
        return now.size() == sim::kInterfaceCount && !now[0].open && !now[1].open &&
               now[0].opens == now[0].closes;
    }, 10000));
    const auto interfaces = controller.Interfaces();
    ASSERT_EQ(interfaces.size(), sim::kInterfaceCount);
    EXPECT_FALSE(interfaces[0].open);
    EXPECT_EQ(interfaces[0].opens, interfaces[0].closes);
    EXPECT_FALSE(interfaces[1].open);
    EXPECT_TRUE(interfaces[sim::kControllerIndex].open);
    link.Close();
}

TEST_F(HidLinkTest, InputReportsReachTheQueueWithoutFiller) {
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(link.Open(sink.hwnd()));
    ASSERT_TRUE(controller.WaitForPanel(10000));
    ASSERT_TRUE(controller.SetReportSize(9));
    ASSERT_TRUE(controller.SendText("@SK(49)"));
    ASSERT_TRUE(harness::WaitFor([&] { return link.Queue().Count() >= 7 && Notifications() >= 1; }, 10000));
    EXPECT_EQ(TakeQueued(), "@SK(49)");

    // A message cut over several reports arrives whole and in order.
    ASSERT_TRUE(controller.SendText("xx@LB(120)yy", {3, 8}));
    ASSERT_TRUE(harness::WaitFor([&] { return link.Queue().Count() >= 12; }, 10000));
    EXPECT_EQ(TakeQueued(), "xx@LB(120)yy");
    link.Close();
}

TEST_F(HidLinkTest, WriteReportSendsNineBytes) {
    EXPECT_EQ(link.WriteReport(reinterpret_cast<const uint8_t*>("\xE4" "01"), 3), 0);  // closed
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(link.Open(sink.hwnd()));
    ASSERT_TRUE(controller.WaitForPanel(10000));
    const uint8_t command[] = {0xE4, '0', '1'};
    EXPECT_EQ(link.WriteReport(command, 3), 1);
    const uint8_t full[] = {0xE1, '9', 'C', 0xE5, '1', 0xE6, '0', 0xE7};
    EXPECT_EQ(link.WriteReport(full, 8), 1);
    EXPECT_EQ(link.WriteReport(full, 9), 0);  // more than a report holds
    EXPECT_EQ(link.WriteReport(full, 0), 0);
    ASSERT_TRUE(controller.WaitForReports(2, 10000));
    const auto reports = controller.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].bytes, (std::vector<uint8_t>{0, 0xE4, '0', '1', 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[1].bytes, (std::vector<uint8_t>{0, 0xE1, '9', 'C', 0xE5, '1', 0xE6, '0', 0xE7}));
    link.Close();
}

TEST_F(HidLinkTest, CloseEndsTheLinkPromptly) {
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(link.Open(sink.hwnd()));
    ASSERT_TRUE(controller.WaitForPanel(10000));
    const DWORD start = GetTickCount();
    link.Close();
    const DWORD took = GetTickCount() - start;
    std::printf("Close took %lu ms\n", static_cast<unsigned long>(took));
    EXPECT_FALSE(link.IsRunning());
    EXPECT_TRUE(controller.WaitForPanelGone(10000));
    EXPECT_LT(took, 3000u);
    EXPECT_EQ(link.WriteReport(reinterpret_cast<const uint8_t*>("\xE9" "1"), 2), 0);
}

TEST_F(HidLinkTest, UnpluggedWhileRunningThenClosed) {
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(link.Open(sink.hwnd()));
    ASSERT_TRUE(controller.WaitForPanel(10000));
    controller.Unplug();
    harness::PumpMessages(300);  // the read thread now polls
    const uint8_t command[] = {0xE9, '1'};
    EXPECT_EQ(link.WriteReport(command, 2), 1);  // issued, fails silently
    EXPECT_TRUE(link.IsRunning());
    link.Close();
    EXPECT_FALSE(link.IsRunning());
}

TEST_F(HidLinkTest, FailedOpensLeaveNothingBehind) {
    // No controller: every attempt fails (the panel retries every 500 ms).
    EXPECT_FALSE(link.Open(sink.hwnd()));
    const long before = OwnHandleCount();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 40; ++i) ASSERT_FALSE(link.Open(sink.hwnd()));
    EXPECT_EQ(OwnHandleCount(), before);
    EXPECT_FALSE(link.IsRunning());
}

// Open and Close hold a device handle, six events and a thread handle, so
// every leaking cycle shows several more handles; twenty cycles that kept
// even one of them would show eighteen more. The simulator's own pipe
// instances and Wine's lazily created objects may add a few at the moment
// of counting.
TEST_F(HidLinkTest, RepeatedOpenAndCloseLeaveNothingBehind) {
    ASSERT_TRUE(controller.Plug());
    constexpr int kCycles = 20;
    long afterSecond = -1;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        ASSERT_TRUE(link.Open(sink.hwnd())) << cycle;
        ASSERT_TRUE(controller.WaitForPanel(10000));
        link.Close();
        ASSERT_TRUE(controller.WaitForPanelGone(10000));
        harness::PumpMessages(100);
        if (cycle == 1) afterSecond = OwnHandleCount();
    }
    const long afterLast = OwnHandleCount();
    std::printf("handles after cycle 2: %ld, after cycle %d: %ld\n", afterSecond, kCycles,
                afterLast);
    EXPECT_LE(afterLast - afterSecond, 5);
}

}  // namespace
