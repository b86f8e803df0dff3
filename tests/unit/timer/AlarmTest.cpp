// The "Alarm" dialog's two modes, and what follows it: the action after OK
// (through a power seam that records instead of acting), a dialog ended any
// other way, the message kinds and a second alarm while one is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimerFakes.h"
#include "common/PowerActions.h"
#include "timer/AlarmCountdown.h"
#include "timer/AlarmHandler.h"

namespace {

using timer::AlarmCountdown;
using timer::AlarmHandler;

TEST(AlarmCountdown, CountdownModeEndsWithOkAfterTenTicks) {
    for (int action : {int{timer::kActionShutDown}, int{timer::kActionHibernate}, int{timer::kActionStandBy},
                       int{timer::kActionDoNothing}, -1, 7}) {
        SCOPED_TRACE(action);
        timer_test::FakeClock clock;
        AlarmCountdown alarm(clock, action);
        EXPECT_FALSE(alarm.ringing());
        EXPECT_EQ(alarm.barPosition(), 10) << "full bar";
        for (int tick = 1; tick <= 10; ++tick) {
            clock.Pass(1);
            const AlarmCountdown::Step step = alarm.Tick();
            EXPECT_EQ(alarm.barPosition(), 10 - tick);
            EXPECT_EQ(step.endWithOk, tick == 10) << tick;
            EXPECT_FALSE(step.textChanged);
        }
    }
}

TEST(AlarmCountdown, RingingModeCountsUpUntilAButton) {
    timer_test::FakeClock clock;
    AlarmCountdown alarm(clock, timer::kActionRing);
    EXPECT_TRUE(alarm.ringing());
    EXPECT_EQ(alarm.barPosition(), 0) << "empty bar";
    EXPECT_STREQ(alarm.ringingText().c_str(), "0:00:00");
    // Elapsed time in milliseconds; setting the calendar clock moves nothing,
    // and a tick a little early or late still shows its own second.
    const struct {
        int64_t advanceMs;
        int64_t clockSet;
        bool changed;
        const char* text;
    } ticks[] = {{1000, 0, true, " 0:00:01"},   {0, 0, false, " 0:00:01"},
                 {985, 0, true, " 0:00:02"},    {1030, 0, true, " 0:00:03"},
                 {0, -7200, false, " 0:00:03"}, {1000, 3 * 3600, true, " 0:00:04"},
                 {3600000, 0, true, " 1:00:04"}, {20000, 0, true, " 1:00:24"}};
    for (const auto& t : ticks) {
        clock.monotonic += t.advanceMs;
        clock.now += t.clockSet;
        const AlarmCountdown::Step step = alarm.Tick();
        EXPECT_EQ(step.textChanged, t.changed);
        EXPECT_FALSE(step.endWithOk);
        EXPECT_STREQ(alarm.ringingText().c_str(), t.text);
        EXPECT_EQ(alarm.barPosition(), 0);
    }
}

class AlarmHandlerTest : public ::testing::Test {
protected:
    AlarmHandlerTest()
        : session(clock, files, [](const char*) {}), power(system), handler(session, power) {
        files.files["TavTimer.dat"] = timer_test::TimerFileWith({{12, 0x80000001u}, {20, 0x80000000u}});
        session.LoadState();
    }
    // Runs the handler for `kind` with `selection` in the action list; the
    // dialog presses `button` (-1: none) and ends with `ok`.
    void Alarm(int kind, int selection, int button, bool ok) {
        dialogs = 0;
        handler.OnAlarmMessage(kind, selection, [&] {
            ++dialogs;
            shownWith = handler.currentAction();
            EXPECT_TRUE(handler.alarmShown());
            if (button >= 0) handler.currentAction() = button;
            return ok;
        });
        EXPECT_FALSE(handler.alarmShown());
    }
    int Saves() const { return files.Replaces(); }

    timer_test::FakeClock clock;
    tavtest::MemoryFileSystem files;
    timer::TimerSession session;
    timer_test::RecordingPowerSystem system;
    CPowerActions power;
    AlarmHandler handler;
    int dialogs = 0;
    int shownWith = -99;
};

TEST_F(AlarmHandlerTest, ActionAfterOk) {
    const struct {
        const char* what;
        int selection;
        int button;  // -1: the countdown ran out
        bool powerStateSucceeds;
        std::vector<std::string> calls;
        bool suspended, finalSaved;
    } cases[] = {
        {"shut down", timer::kActionShutDown, -1, true, {"shut down 1"}, false, true},
        {"hibernate", timer::kActionHibernate, -1, true, {"hibernate"}, true, false},
        {"stand by", timer::kActionStandBy, -1, true, {"stand by"}, true, false},
        {"do nothing", timer::kActionDoNothing, -1, true, {}, false, false},
        {"ringing, then Stand by", timer::kActionRing, timer::kActionStandBy, true, {"stand by"},
         true, false},
        {"Hibernate during a shut-down countdown", timer::kActionShutDown, timer::kActionHibernate,
         true, {"hibernate"}, true, false},
        {"Shut down during a do-nothing countdown", timer::kActionDoNothing, timer::kActionShutDown,
         true, {"shut down 1"}, false, true},
        {"no selection counts as shut down", -1, -1, true, {"shut down 1"}, false, true},
        // No resume follows a failed request: the instruments go on.
        {"stand by refused", timer::kActionStandBy, -1, false, {"stand by"}, false, false},
        {"hibernate refused", timer::kActionHibernate, -1, false, {"hibernate"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        timer_test::RecordingPowerSystem fresh;
        fresh.powerStateSucceeds = c.powerStateSucceeds;
        tavtest::MemoryFileSystem freshFiles;
        freshFiles.files["TavTimer.dat"] = timer_test::TimerFileWith({{12, 0x80000001u}});
        timer::TimerSession s(clock, freshFiles, [](const char*) {});
        s.LoadState();
        CPowerActions p(fresh);
        AlarmHandler h(s, p);
        h.OnAlarmMessage(timer::kAlarmKindCountdown, c.selection, [&] {
            EXPECT_EQ(h.currentAction(), c.selection);
            if (c.button >= 0) h.currentAction() = c.button;
            return true;
        });
        EXPECT_EQ(fresh.calls, c.calls);
        EXPECT_EQ(s.suspended(), c.suspended);
        EXPECT_EQ(s.finalSaved(), c.finalSaved);
        // The state reached the file before the machine would go away.
        EXPECT_EQ(freshFiles.Replaces(), c.calls.empty() ? 0 : 1);
    }
}

TEST_F(AlarmHandlerTest, CancelOrAQuitDoesNothing) {
    Alarm(timer::kAlarmKindCountdown, timer::kActionShutDown, -1, false);
    EXPECT_EQ(dialogs, 1);
    Alarm(timer::kAlarmKindCountdown, timer::kActionRing, timer::kActionStandBy, false);
    EXPECT_TRUE(system.calls.empty());
    EXPECT_EQ(Saves(), 0);
    EXPECT_FALSE(session.suspended());
    EXPECT_FALSE(session.finalSaved());
}

TEST_F(AlarmHandlerTest, MessageKinds) {
    Alarm(timer::kAlarmKindCountdown, timer::kActionDoNothing, -1, false);
    EXPECT_EQ(shownWith, timer::kActionDoNothing) << "kind 2 takes the list's selection";
    for (int kind : {1, 3}) {
        Alarm(kind, timer::kActionRing, -1, false);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(shownWith, timer::kActionDoNothing) << "kinds 1 and 3 keep the current action";
    }
    for (int kind : {0, 4, -2}) {
        Alarm(kind, timer::kActionRing, -1, true);
        EXPECT_EQ(dialogs, 0) << kind;
    }
    EXPECT_TRUE(system.calls.empty());
}

TEST_F(AlarmHandlerTest, ASecondAlarmWhileOneIsShownDoesNothing) {
    int inner = 0;
    handler.OnAlarmMessage(timer::kAlarmKindCountdown, timer::kActionDoNothing, [&] {
        handler.OnAlarmMessage(timer::kAlarmKindCountdown, timer::kActionShutDown, [&] {
            ++inner;
            return true;
        });
        return true;
    });
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(system.calls.empty());
    EXPECT_FALSE(handler.alarmShown());
    Alarm(timer::kAlarmKindCountdown, timer::kActionDoNothing, -1, true);
    EXPECT_EQ(dialogs, 1) << "the flag is cleared afterwards";
}

}  // namespace
