// TavMsg under Wine: the hidden "RudWin" window hands 2024/2026 on to the
// "TavWin" window bit for bit, answers 0, and keeps to one copy.
#include <gtest/gtest.h>

#include <thread>

#include "Harness.h"
#include "framework/Handle.h"
#include "relay/RelayRule.h"

using harness::ChildProcess;
using harness::RecordingWindow;

namespace {

class RelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.CopyFromBin("TavMsg.exe"));
        ASSERT_TRUE(relay.Start(dir.file("TavMsg.exe"), dir.path(), SW_HIDE));
        rudWin = harness::WaitForWindow("RudWin", 10000);
        ASSERT_NE(rudWin, nullptr);
    }
    void TearDown() override {
        if (rudWin && IsWindow(rudWin)) PostMessageA(rudWin, WM_QUIT, 0, 0);
        DWORD code = 0;
        EXPECT_TRUE(relay.WaitExit(5000, &code));
    }
    harness::WorkDir dir;
    ChildProcess relay;
    HWND rudWin = nullptr;
};

TEST_F(RelayTest, WindowIsHiddenAndOwnedByTheRelay) {
    EXPECT_FALSE(IsWindowVisible(rudWin));
    EXPECT_EQ(harness::WindowProcess(rudWin), relay.pid());
}

TEST_F(RelayTest, PassesWanRequestsBitForBitAndAnswersZero) {
    RecordingWindow panel("TavWin");
    RecordingWindow requester("Requester");
    panel.SetAnswer(77);  // the panel's result must not reach the requester
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
    } cases[] = {
        {2024, reinterpret_cast<WPARAM>(requester.hwnd()), 0},
        {2026, reinterpret_cast<WPARAM>(requester.hwnd()), static_cast<LPARAM>(0xDEADBEEF)},
        {2024, 0, -1},
        {2026, 0x12345678, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        panel.Clear();
        EXPECT_EQ(SendMessageA(rudWin, c.message, c.w, c.l), 0);
        ASSERT_EQ(panel.received().size(), 1u) << c.message;
        EXPECT_EQ(panel.received()[0].message, c.message);
        EXPECT_EQ(panel.received()[0].wParam, c.w);
        EXPECT_EQ(panel.received()[0].lParam, c.l);
    }
}

TEST_F(RelayTest, OtherMessagesStayWithTheRelay) {
    RecordingWindow panel("TavWin");
    for (UINT message : {2025u, 2027u, 0x408u, 0x409u, 0x414u, static_cast<UINT>(WM_USER)}) {
        SendMessageA(rudWin, message, 1, 2);
    }
    harness::PumpMessages(100);
    EXPECT_TRUE(panel.received().empty());
    EXPECT_TRUE(IsWindow(rudWin));
}

TEST_F(RelayTest, RequestWithoutPanelIsDroppedWithZero) {
    ASSERT_EQ(FindWindowA(nullptr, "TavWin"), nullptr);
    EXPECT_EQ(SendMessageA(rudWin, 2024, 0, 5), 0);
    EXPECT_TRUE(IsWindow(rudWin));
}

// A "TavWin" window whose thread has stopped taking messages until released.
class HungPanel {
public:
    HungPanel() : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        fx::UniqueHandle created(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        thread_ = std::thread([this, &created] {
            HWND wnd = CreateWindowExA(0, "STATIC", "TavWin", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
            SetEvent(created.get());
            WaitForSingleObject(release_.get(), 60000);
            DestroyWindow(wnd);
        });
        WaitForSingleObject(created.get(), 10000);
    }
    ~HungPanel() {
        SetEvent(release_.get());
        thread_.join();
    }

private:
    fx::UniqueHandle release_;
    std::thread thread_;
};

TEST_F(RelayTest, HungPanelCostsTheRequestNotTheRelay) {
    {
        HungPanel hung;
        ASSERT_NE(FindWindowA(nullptr, "TavWin"), nullptr);
        for (UINT message : {2024u, 2026u}) {
            DWORD_PTR result = 99;
            const DWORD start = GetTickCount();
            ASSERT_NE(SendMessageTimeoutA(rudWin, message, 0, 1, SMTO_NORMAL,
                                          relay::kRelayTimeLimitMs + 5000, &result), 0)
                << "the relay did not answer while the panel hung";
            EXPECT_EQ(result, 0u);
            EXPECT_LT(GetTickCount() - start, relay::kRelayTimeLimitMs + 2000);
        }
    }
    // A panel that answers again gets the next request. This thread has
    // not looked at its queue during the two time-limited waits (six seconds
    // and more on a loaded machine): the relay's send, which gives up on a
    // hung window, would take its recording window for hung.
    harness::PumpMessages(50);
    RecordingWindow panel("TavWin");
    EXPECT_EQ(SendMessageA(rudWin, 2024, 0, 7), 0);
    ASSERT_EQ(panel.received().size(), 1u);
    EXPECT_EQ(panel.received()[0].lParam, 7);
}

TEST_F(RelayTest, SecondCopyExitsWithOneAndLeavesOneWindow) {
    ChildProcess second;
    ASSERT_TRUE(second.Start(dir.file("TavMsg.exe"), dir.path(), SW_HIDE));
    DWORD code = 0;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(harness::CountWindows("RudWin"), 1);
    EXPECT_TRUE(relay.Running());
}

TEST_F(RelayTest, QuitPostedToTheWindowEndsTheProcess) {
    PostMessageA(rudWin, WM_QUIT, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(relay.WaitExit(5000, &code));
    EXPECT_TRUE(harness::WaitForNoWindow("RudWin", 10000));
    rudWin = nullptr;
}

}  // namespace

namespace {

// The relay window is never shown by the suite; shown here for a moment so
// its picture sits beside the other programs' screenshots.
TEST_F(RelayTest, PictureOfTheHiddenWindow) {
    ShowWindow(rudWin, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(harness::WaitFor([&] { return IsWindowVisible(rudWin) != FALSE; }, 10000));
    harness::PumpMessages(200);
    EXPECT_FALSE(harness::Screenshot(rudWin, "TavMsg-RudWin").empty());
    ShowWindow(rudWin, SW_HIDE);
    EXPECT_TRUE(harness::WaitFor([&] { return IsWindowVisible(rudWin) == FALSE; }, 10000));
}

}  // namespace
