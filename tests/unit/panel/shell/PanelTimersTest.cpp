// The panel's timers in the dialog's timer table: each running timer runs
// its own step, a stopped or foreign one nothing; the LAN link poll alone is
// stopped before its step; while suspended or exiting every timer message
// is swallowed.
#include "panel/res/PanelTimers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using fx::TimerFiring;
using panel::PanelTimersHeld;

namespace {

// Replaces real timers, so no test has to wait: ids are merely noted here, and the tests fire them
// by hand through the table.
class FakeClock : public fx::TimerClock {
public:
    std::set<uintptr_t> running;
    // The comma inserts the id and then yields true, so setting an id that already runs succeeds
    // as well.
    bool Set(uintptr_t id, unsigned) override { return running.insert(id), true; }
    void Kill(uintptr_t id) override { running.erase(id); }
};

// Written out by hand, so a timer added to the panel's table or dropped from it fails the size
// check or the lookup.
constexpr int kAllIds[] = {102, 100, 101, 107, 113, 114, 115, 116, 119, 120, 121, 122};

class PanelTimersTest : public ::testing::Test {
protected:
    PanelTimersTest() {
        for (const panel::PanelTimer& t : panel::kPanelTimers) {
            // The step captures this copy by value and runs after the loop is over, so it still
            // records its own id.
            const int id = t.id;
            EXPECT_TRUE(table.Add(id, t.kind, [this, id] { ran.push_back(id); })) << id;
        }
    }
    void StartAll() {
        for (int id : kAllIds) table.Start(id, 100);
    }
    // Must stay above table, which is constructed from it: members are built in declaration order
    // and destroyed in reverse.
    FakeClock clock;
    fx::TimerTable table{clock};
    std::vector<int> ran;
};

TEST_F(PanelTimersTest, TheTableHoldsEveryTimerOnce) {
    // Twelve distinct ids, each found among twelve rows, leave no room for a duplicate row.
    ASSERT_EQ(std::size(panel::kPanelTimers), std::size(kAllIds));
    for (int id : kAllIds) EXPECT_TRUE(table.Has(id)) << id;
}

TEST_F(PanelTimersTest, EachRunningTimerRunsItsOwnStepAndPassesOn) {
    StartAll();
    for (int id : kAllIds) {
        ran.clear();
        EXPECT_EQ(table.Fire(id, PanelTimersHeld(false, false)), TimerFiring::Ran) << id;
        EXPECT_EQ(ran, std::vector<int>{id});
    }
}

TEST_F(PanelTimersTest, StoppedTimerOrForeignIdRunsNothingButIsPassedOn) {
    StartAll();
    table.Stop(107);  // the debounce already ran
    // 0x10000 + 100 has 100 in its low 16 bits, so an id cut down to 16 bits would run timer 100
    // here.
    for (uintptr_t id : {uintptr_t{107}, uintptr_t{0}, uintptr_t{1}, uintptr_t{103},
                         uintptr_t{0x10000 + 100}})
        EXPECT_EQ(table.Fire(id, false), TimerFiring::Ignored) << id;
    EXPECT_TRUE(ran.empty());
}

TEST_F(PanelTimersTest, OnlyTheLanPollIsStoppedBeforeItsStep) {
    StartAll();
    for (int id : kAllIds) {
        table.Fire(id, false);
        EXPECT_EQ(table.Running(id), id != panel::kTimerLanPoll) << id;
    }
}

TEST_F(PanelTimersTest, SuspendedOrExitingSwallowsEveryTimer) {
    StartAll();
    const struct {
        bool suspended, exiting;
    } gates[] = {{true, false}, {false, true}, {true, true}};
    // The timers are started once, so the LAN poll has to survive three swallowed rounds to be
    // running at the end.
    for (const auto& g : gates) {
        for (int id : kAllIds)
            EXPECT_EQ(table.Fire(id, PanelTimersHeld(g.suspended, g.exiting)), TimerFiring::Swallowed)
                << id;
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(table.Running(panel::kTimerLanPoll)) << "a swallowed one-shot still runs";
}

}  // namespace
