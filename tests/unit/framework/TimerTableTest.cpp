// The dialog's timer table: handlers by id, running timers only, one-shot
// timers stopped before their handler, held timers swallowed, registration
// errors refused.
#include "framework/TimerTable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using fx::TimerFiring;
using fx::TimerKind;
using fx::TimerTable;

namespace {

// Stands in for the system's timers: it keeps the periods set and fires nothing, so each test
// calls Fire itself where a timer message would arrive.
class FakeClock : public fx::TimerClock {
public:
    std::map<uintptr_t, unsigned> running;  // id -> period
    bool refuse = false;
    bool Set(uintptr_t id, unsigned periodMs) override {
        if (refuse) return false;
        running[id] = periodMs;
        return true;
    }
    void Kill(uintptr_t id) override { running.erase(id); }
};

class TimerTableTest : public ::testing::Test {
protected:
    // The handlers capture this and use ran, runningInHandler and table, so they may run only once
    // the fixture is complete; Add takes them here and Fire calls them later.
    TimerTableTest() {
        table.Add(7, TimerKind::Periodic, [this] { ran.push_back(7); });
        table.Add(8, TimerKind::OneShot, [this] {
            ran.push_back(8);
            runningInHandler = table.Running(8);
        });
    }
    FakeClock clock;
    // Must come after clock, since members are built in declaration order and the table is given
    // the clock by reference.
    TimerTable table{clock};
    std::vector<uintptr_t> ran;
    // Starts true so that a false after Fire proves that handler 8 ran and saw its timer already
    // stopped.
    bool runningInHandler = true;
};

TEST_F(TimerTableTest, OnlyARunningTimerOfTheTableRunsItsHandler) {
    EXPECT_EQ(table.Fire(7, false), TimerFiring::Ignored) << "not started";
    ASSERT_TRUE(table.Start(7, 100));
    EXPECT_EQ(clock.running[7], 100u);
    EXPECT_EQ(table.Fire(7, false), TimerFiring::Ran);
    EXPECT_EQ(table.Fire(7, false), TimerFiring::Ran) << "periodic keeps running";
    EXPECT_TRUE(table.Running(7));
    // None of these ids was added. 0x10007 has 7 in its low 16 bits, so a table that cut ids to 16
    // bits would run handler 7 here.
    for (uintptr_t foreign : {uintptr_t{0}, uintptr_t{9}, uintptr_t{0x10007}})
        EXPECT_EQ(table.Fire(foreign, false), TimerFiring::Ignored) << foreign;
    table.Stop(7);
    EXPECT_FALSE(table.Running(7));
    EXPECT_EQ(clock.running.count(7), 0u);
    EXPECT_EQ(table.Fire(7, false), TimerFiring::Ignored) << "a message still queued";
    EXPECT_EQ(ran, (std::vector<uintptr_t>{7, 7}));
}

TEST_F(TimerTableTest, OneShotTimerIsStoppedBeforeItsHandlerRuns) {
    table.Start(8, 50);
    EXPECT_EQ(table.Fire(8, false), TimerFiring::Ran);
    EXPECT_FALSE(runningInHandler);
    EXPECT_EQ(clock.running.count(8), 0u);
    EXPECT_EQ(table.Fire(8, false), TimerFiring::Ignored);
}

TEST_F(TimerTableTest, HeldTimersAreSwallowedAndKeepRunning) {
    table.Start(7, 100);
    table.Start(8, 50);
    // Id 9 has no handler, yet it is Swallowed too: while timers are held, an unknown id gets the
    // same answer as a running one. With false as the second argument it would be Ignored.
    for (uintptr_t id : {uintptr_t{7}, uintptr_t{8}, uintptr_t{9}})
        EXPECT_EQ(table.Fire(id, true), TimerFiring::Swallowed) << id;
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(table.Running(7));
    EXPECT_TRUE(table.Running(8));
}

TEST_F(TimerTableTest, RestartTakesTheNewPeriod) {
    table.Start(7, 100);
    table.Start(7, 300);
    EXPECT_EQ(clock.running[7], 300u);
    EXPECT_TRUE(table.Running(7));
}

TEST_F(TimerTableTest, RefusedOrUnknownStartsLeaveTheTimerStopped) {
    EXPECT_FALSE(table.Start(9, 100)) << "no handler";
    // count is used because running[9] would insert the entry it is looking for.
    EXPECT_EQ(clock.running.count(9), 0u);
    clock.refuse = true;
    EXPECT_FALSE(table.Start(7, 100));
    EXPECT_FALSE(table.Running(7));
}

TEST_F(TimerTableTest, SecondHandlerOrIdZeroIsRefused) {
    // Pushes 70 rather than 7, so ran shows which of the two handlers was kept.
    EXPECT_FALSE(table.Add(7, TimerKind::OneShot, [this] { ran.push_back(70); }));
    EXPECT_FALSE(table.Add(0, TimerKind::Periodic, [] {}));
    table.Start(7, 100);
    table.Fire(7, false);
    EXPECT_EQ(ran, (std::vector<uintptr_t>{7})) << "the first handler stays";
    table.Fire(7, false);
    EXPECT_TRUE(table.Running(7)) << "and so does its kind";
}

TEST_F(TimerTableTest, ForgetAllWhenTheWindowIsGone) {
    table.Start(7, 100);
    table.Start(8, 50);
    table.ForgetAll();
    EXPECT_FALSE(table.Running(7));
    EXPECT_FALSE(table.Running(8));
    EXPECT_EQ(table.Fire(7, false), TimerFiring::Ignored);
}

}  // namespace
