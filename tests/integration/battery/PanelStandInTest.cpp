// The stand-in "TavWin" window: logs the suite messages addressed to the
// panel, gives the panel's answers, and stays until closed.
#include <gtest/gtest.h>

#include "Harness.h"
#include "PanelStandIn.h"
#include "common/SuiteWindows.h"

using harness::RecordingWindow;
using standin::LogEntry;

namespace {

class PanelStandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(panel.Start(dir)); }
    void TearDown() override {
        // Starts at a value other than the expected 0, so an exit code that was never filled in
        // fails the test.
        DWORD code = 99;
        EXPECT_TRUE(panel.Stop());
        // The wait is zero: the process must already have ended when Stop returns.
        EXPECT_TRUE(panel.process().WaitExit(0, &code));
        EXPECT_EQ(code, 0u);
    }
    harness::WorkDir dir;
    harness::PanelStandIn panel;
};

// Window handles carry only 32 significant bits, even in 64-bit Windows, so the narrowing loses
// nothing.
uint32_t Handle32(HWND wnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(wnd)); }

TEST_F(PanelStandInTest, IsOneHiddenTavWinWindow) {
    EXPECT_EQ(harness::CountWindows("TavWin"), 1);
    EXPECT_FALSE(IsWindowVisible(panel.hwnd()));
}

TEST_F(PanelStandInTest, AnswersAndLogsEachSuiteMessage) {
    RecordingWindow requester("StandInRequester");
    const WPARAM me = reinterpret_cast<WPARAM>(requester.hwnd());
    const WPARAM from = reinterpret_cast<WPARAM>(panel.hwnd());
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
        std::vector<RecordingWindow::Received> answers;
    } cases[] = {
        {WM_PANEL_COMMAND, me, 0x00E1FF02, {{WM_PANEL_REPLY, from, 0x00E1FF02}}},
        {WM_PANEL_COMMAND, me, 0x00E30101, {{WM_PANEL_REPLY, from, 0x00E30101}}},
        {WM_PANEL_COMMAND, 0, 0x00E40102, {}},
        {WM_USERPROG_CHANGED, 0, 0, {}},
        {WM_WAN_ON, me, 5, {{WM_WAN_ON_DONE, 0, 0}}},
        {WM_WAN_OFF, me, 0, {{WM_WAN_OFF_DONE, 0, 0}}},
        {WM_WAN_ON, 0, 0, {}},
        {WM_WAN_OFF, 0, 0, {}},
        // A wParam that is no window gets no answer and does no harm.
        {WM_PANEL_COMMAND, 0x7FFF1234, 0x00E1FF02, {}},
    };
    std::vector<LogEntry> expectedLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        requester.Clear();
        // Nothing waits or pumps messages between this call and the checks, so the answer must
        // have arrived by the time SendMessageA returns.
        EXPECT_EQ(SendMessageA(panel.hwnd(), c.message, c.w, c.l), 0);
        // An assertion that stops the test, because the loop below indexes the received messages
        // by the expected count.
        ASSERT_EQ(requester.received().size(), c.answers.size());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(requester.received()[i].message, c.answers[i].message);
            EXPECT_EQ(requester.received()[i].wParam, c.answers[i].wParam);
            EXPECT_EQ(requester.received()[i].lParam, c.answers[i].lParam);
        }
        // Every case is logged, also those without an answer, with both parameters cut to 32 bits
        // as the log entry holds them.
        expectedLog.push_back(LogEntry{c.message, static_cast<uint32_t>(c.w),
                                       static_cast<uint32_t>(c.l)});
    }
    EXPECT_EQ(panel.Log(), expectedLog);
    EXPECT_EQ(Handle32(panel.hwnd()), static_cast<uint32_t>(from));
}

TEST_F(PanelStandInTest, OtherMessagesAreNeitherLoggedNorAnswered) {
    RecordingWindow requester("StandInRequester");
    const WPARAM me = reinterpret_cast<WPARAM>(requester.hwnd());
    for (UINT message : {static_cast<UINT>(WM_PANEL_REPLY), static_cast<UINT>(WM_WAN_ON_DONE),
                         static_cast<UINT>(WM_WAN_OFF_DONE), static_cast<UINT>(WM_USER),
                         static_cast<UINT>(WM_HIDLINK_DATA), 2028u}) {
        // The requester's real handle goes along as wParam, so an answer would have somewhere to
        // arrive and the empty list below means that none was sent.
        SendMessageA(panel.hwnd(), message, me, 1);
    }
    EXPECT_TRUE(requester.received().empty());
    EXPECT_TRUE(panel.Log().empty());
    EXPECT_TRUE(panel.process().Running());
}

TEST(PanelStandInQuit, QuitPostedToTheWindowEndsIt) {
    harness::WorkDir dir;
    harness::PanelStandIn panel;
    ASSERT_TRUE(panel.Start(dir));
    // Posted, not sent: WM_QUIT ends a message loop when it is taken from the queue, and a sent
    // message would go straight to the window procedure.
    PostMessageA(panel.hwnd(), WM_QUIT, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(panel.process().WaitExit(5000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harness::WaitForNoWindow("TavWin", 10000));
}

}  // namespace
