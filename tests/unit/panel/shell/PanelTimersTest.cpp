// The timer dispatcher's choice: gates first, then the members in their
// fixed order.
#include "panel/shell/PanelTimers.h"

#include <gtest/gtest.h>

using panel::DecideTimer;
using panel::PanelTimers;

namespace {

constexpr int kAllIds[] = {102, 100, 101, 107, 113, 114, 115, 116, 119, 120};

PanelTimers AllRunning() {
    PanelTimers t;
    for (int id : kAllIds) *t.Member(id) = id;
    return t;
}

TEST(PanelTimers, EachRunningTimerRunsItsOwnStepAndPassesOn) {
    const PanelTimers t = AllRunning();
    for (int id : kAllIds) {
        const panel::TimerDecision d = DecideTimer(t, static_cast<uintptr_t>(id), false, false);
        EXPECT_EQ(d.step, id);
        EXPECT_TRUE(d.passOn) << id;
    }
}

TEST(PanelTimers, StoppedTimerOrForeignIdRunsNothingButIsPassedOn) {
    PanelTimers t = AllRunning();
    *t.Member(107) = 0;  // the debounce already ran
    for (uintptr_t id : {uintptr_t{107}, uintptr_t{0}, uintptr_t{1}, uintptr_t{103},
                         uintptr_t{0x10000 + 100}}) {
        const panel::TimerDecision d = DecideTimer(t, id, false, false);
        EXPECT_EQ(d.step, 0) << id;
        EXPECT_TRUE(d.passOn) << id;
    }
    EXPECT_EQ(DecideTimer(PanelTimers{}, 0, false, false).step, 0) << "0 never matches";
}

TEST(PanelTimers, SuspendedOrExitingSwallowsEveryTimer) {
    const PanelTimers t = AllRunning();
    const struct {
        bool suspended, exiting;
    } gates[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& g : gates) {
        for (int id : kAllIds) {
            const panel::TimerDecision d = DecideTimer(t, static_cast<uintptr_t>(id), g.suspended, g.exiting);
            EXPECT_EQ(d.step, 0) << id;
            EXPECT_FALSE(d.passOn) << id;
        }
    }
}

// A member matches by the value it holds; when two members hold the same
// value, the one earlier in the order wins.
TEST(PanelTimers, FirstMatchingMemberInOrderWins) {
    const struct {
        int first, second;  // both hold the same value; `first` comes earlier
    } cases[] = {{102, 100}, {100, 101}, {101, 107}, {107, 113}, {113, 114},
                 {114, 115}, {115, 116}, {116, 119}, {119, 120}, {102, 120}};
    for (const auto& c : cases) {
        PanelTimers t;
        *t.Member(c.first) = 555;
        *t.Member(c.second) = 555;
        EXPECT_EQ(DecideTimer(t, 555, false, false).step, c.first) << c.first << "/" << c.second;
    }
}

TEST(PanelTimers, MembersByIdAndClearing) {
    PanelTimers t = AllRunning();
    EXPECT_EQ(t.parse, 100);
    EXPECT_EQ(t.transmit, 101);
    EXPECT_EQ(t.sync, 102);
    EXPECT_EQ(t.slider, 107);
    EXPECT_EQ(t.statePush, 113);
    EXPECT_EQ(t.wanReset, 114);
    EXPECT_EQ(t.wanReenable, 115);
    EXPECT_EQ(t.lanPoll, 116);
    EXPECT_EQ(t.cameraRestart, 119);
    EXPECT_EQ(t.osdHide, 120);
    EXPECT_EQ(t.Member(103), nullptr);
    t.ClearAll();
    for (int id : kAllIds) EXPECT_EQ(*t.Member(id), 0) << id;
}

}  // namespace
