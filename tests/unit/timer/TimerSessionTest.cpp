// The timer's state without its window: the first start, the tick with its
// clock, stopwatch and countdown, clock changes and late ticks, the steady
// count across the 32-bit tick count's wrap, the period lists, which changes
// are saved, suspend and resume, and the final save.
#include "timer/TimerSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimerFakes.h"
#include "framework/TickExtender.h"

namespace {

using timer::TickResult;
using timer::TimerSession;
using timer_test::Bytes;
using timer_test::TimerFileWith;
using timer_test::WordAt;

constexpr const char* kName = "TavTimer.dat";

class TimerSessionTest : public ::testing::Test {
protected:
    TimerSession& Start() {
        session = std::make_unique<TimerSession>(clock, files, [this](const char* text) {
            errors.push_back(text);
        });
        session->LoadState();
        files.opened.clear();  // the saves counted are the session's
        return *session;
    }
    // The next tick `seconds` of real time later (0: within the same second).
    TickResult TickAfter(int64_t seconds) {
        clock.Pass(seconds);
        return session->Tick();
    }
    int Saves() const { return files.Replaces(); }
    const Bytes& File() { return files.files[kName]; }

    timer_test::FakeClock clock;
    tavtest::MemoryFileSystem files;
    std::vector<std::string> errors;
    std::unique_ptr<TimerSession> session;
};

TEST_F(TimerSessionTest, FirstStartWritesTheDefaultFileAndShowsOneHour) {
    TimerSession& s = Start();
    EXPECT_EQ(File().size(), 256u);
    EXPECT_FALSE(s.alarmChecked());
    EXPECT_EQ(s.actionIndex(), 0);
    EXPECT_EQ(s.periodPositions().hours, 1);
    EXPECT_EQ(s.periodPositions().minutes, 0);
    EXPECT_STREQ(s.countdownText().c_str(), " 1:00:00");
    EXPECT_TRUE(errors.empty());
}

TEST_F(TimerSessionTest, ClockAndStopwatchChangeOnlyInANewSecond) {
    files.files[kName] = TimerFileWith({{8, 59u}});
    Start();
    const TickResult first = TickAfter(0);
    EXPECT_FALSE(first.clockRefreshed || first.stopwatchShown)
        << "placeholders stay within the start second";
    const TickResult r = TickAfter(1);
    ASSERT_TRUE(r.clockRefreshed);
    ASSERT_TRUE(r.stopwatchShown);
    EXPECT_STREQ(r.clockText.c_str(), "Thu Dec 17 22:00:01 2026");
    EXPECT_STREQ(r.stopwatchText.c_str(), " 0:01:00");
    EXPECT_FALSE(r.countdownShown) << "not armed";
    const TickResult same = TickAfter(0);
    EXPECT_FALSE(same.clockRefreshed || same.stopwatchShown);
    // Hours are not limited to a day; single-digit days get their zero.
    clock.now = timer_test::FakeClock::kStart - 17 * 86400 + 3 * 3600;
    EXPECT_STREQ(session->ResetStopwatch().c_str(), "0:00:00");
    clock.Pass(100 * 3600 + 61);
    const TickResult later = session->Tick();
    EXPECT_STREQ(later.stopwatchText.c_str(), "100:01:01");
    EXPECT_STREQ(later.clockText.c_str(), "Sat Dec 05 05:01:01 2026");
}

TEST_F(TimerSessionTest, StopwatchAndCountdownMoveOncePerElapsedSecond) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x8000000Au}});  // armed, 10 s
    clock.PassMs(477);
    Start();
    std::vector<std::string> stopwatch, countdown;
    int clockLines = 0;
    // Half-second ticks. The calendar seconds turn 400 ms after the start,
    // the stopwatch's and the countdown's at whole seconds from it.
    for (int tick = 1; tick <= 8; ++tick) {
        clock.PassMs(500);
        const TickResult r = session->Tick();
        clockLines += r.clockRefreshed ? 1 : 0;
        if (r.stopwatchShown &&
            (stopwatch.empty() || stopwatch.back() != r.stopwatchText.c_str()))
            stopwatch.push_back(r.stopwatchText.c_str());
        if (r.countdownShown) countdown.push_back(r.countdownText.c_str());
    }
    EXPECT_EQ(clockLines, 4);
    EXPECT_EQ(stopwatch, (std::vector<std::string>{" 0:00:00", " 0:00:01", " 0:00:02",
                                                   " 0:00:03", " 0:00:04"}));
    EXPECT_EQ(countdown, (std::vector<std::string>{" 0:00:09", " 0:00:08", " 0:00:07",
                                                   " 0:00:06"}));
}

TEST_F(TimerSessionTest, StopwatchPausesWhileTheProgramIsClosed) {
    Start();
    TickAfter(600);
    session->FinalSave();
    EXPECT_EQ(WordAt(File(), 8), 600u);
    clock.Pass(3600);  // an hour later
    Start();
    EXPECT_STREQ(TickAfter(1).stopwatchText.c_str(), " 0:10:01");
}

TEST_F(TimerSessionTest, NegativeStopwatchInTheFileStartsAtZero) {
    files.files[kName] = TimerFileWith({{8, static_cast<uint32_t>(-7095)}});  // "-1:-58:-15"
    Start();
    EXPECT_EQ(session->stopwatchSeconds(), 0);
    EXPECT_STREQ(TickAfter(1).stopwatchText.c_str(), " 0:00:01");
}

TEST_F(TimerSessionTest, LateTickSubtractsOnceAndRingsOnce) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000005u}});
    Start();
    TickResult r = TickAfter(1);
    EXPECT_TRUE(r.countdownShown);
    EXPECT_STREQ(r.countdownText.c_str(), " 0:00:04");
    EXPECT_FALSE(r.alarmDue);
    r = TickAfter(20);  // the tick comes late: more seconds than remain
    EXPECT_STREQ(r.countdownText.c_str(), " 0:00:00");
    EXPECT_TRUE(r.alarmDue);
    EXPECT_EQ(session->alarmRemaining(), 0);
    for (int i = 0; i < 3; ++i) {
        r = TickAfter(1);
        EXPECT_FALSE(r.alarmDue);
        EXPECT_FALSE(r.countdownShown) << "stays at zero until a reset";
    }
    EXPECT_TRUE(session->alarmChecked());
}

TEST_F(TimerSessionTest, TimeSpentDisarmedIsNotSubtracted) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x800004B0u}});  // 0:20:00
    Start();
    session->ToggleAlarm();
    EXPECT_FALSE(session->alarmChecked());
    EXPECT_FALSE(TickAfter(300).countdownShown);
    EXPECT_FALSE(TickAfter(300).countdownShown);
    session->ToggleAlarm();
    EXPECT_EQ(session->alarmRemaining(), 1200) << "arming keeps the remaining time";
    EXPECT_STREQ(TickAfter(1).countdownText.c_str(), " 0:19:59");
}

TEST_F(TimerSessionTest, SettingTheClockMovesOnlyTheClockLine) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000E10u}});  // armed, 1:00:00
    Start();
    TickAfter(10);
    constexpr int64_t kCentury = int64_t{36525} * 86400;
    const struct {
        const char* what;
        int64_t set;     // the clock is set by this much...
        int64_t passed;  // ...then this much real time goes by before the tick
        const char* clock;
        const char* stopwatch;
        const char* countdown;  // nullptr: the countdown does not move
    } steps[] = {
        {"forward 3 h", 3 * 3600, 1, "Fri Dec 18 01:00:11 2026", " 0:00:11", " 0:59:49"},
        {"back 2 h, tick in the same second", -2 * 3600, 0, "Thu Dec 17 23:00:11 2026",
         " 0:00:11", nullptr},
        {"a second later", 0, 1, "Thu Dec 17 23:00:12 2026", " 0:00:12", " 0:59:48"},
        {"back a century", -kCentury, 1, "Fri Dec 17 23:00:13 1926", " 0:00:13", " 0:59:47"},
        {"forward a century", kCentury, 2, "Thu Dec 17 23:00:15 2026", " 0:00:15", " 0:59:45"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        clock.now += step.set;
        const TickResult r = TickAfter(step.passed);
        ASSERT_TRUE(r.clockRefreshed);
        EXPECT_STREQ(r.clockText.c_str(), step.clock);
        ASSERT_TRUE(r.stopwatchShown);
        EXPECT_STREQ(r.stopwatchText.c_str(), step.stopwatch);
        EXPECT_EQ(r.countdownShown, step.countdown != nullptr);
        if (step.countdown) {
            EXPECT_STREQ(r.countdownText.c_str(), step.countdown);
        }
        EXPECT_FALSE(r.alarmDue);
    }
    // The file holds what elapsed time gives.
    session->SaveState();
    EXPECT_EQ(WordAt(File(), 8), 15u);
    EXPECT_EQ(WordAt(File(), 20), 0x80000000u | 3585u);
}

// On Windows XP the steady count is the 32-bit tick count extended past its
// wrap after 49.7 days; the instruments run straight through it.
TEST_F(TimerSessionTest, SteadyCountFromAWrappingTickCount) {
    struct WrappingTickClock : timer_test::FakeClock {
        uint32_t tick = 0xFFFFFFFFu - 2600;
        fx::TickExtender extender;
        timer::MonotonicMs Monotonic() override {
            return static_cast<timer::MonotonicMs>(extender.Extend(tick));
        }
    } wrapping;
    files.files[kName] = TimerFileWith({{8, 100u}, {12, 0x80000001u}, {20, 0x8000000Au}});
    TimerSession s(wrapping, files, [](const char*) {});
    s.LoadState();
    std::vector<int32_t> readings, remaining;
    for (int i = 0; i < 12; ++i) {  // six seconds in half-second ticks
        wrapping.tick += 500;
        if (s.Tick().countdownShown) remaining.push_back(s.alarmRemaining());
        readings.push_back(s.stopwatchSeconds());
    }
    EXPECT_LT(wrapping.tick, 5000u) << "the 32-bit count wrapped";
    EXPECT_EQ(readings, (std::vector<int32_t>{100, 101, 101, 102, 102, 103, 103, 104, 104, 105,
                                              105, 106}));
    EXPECT_EQ(remaining, (std::vector<int32_t>{9, 8, 7, 6, 5, 4}));
}

TEST_F(TimerSessionTest, CountdownResetStartsTheWholePeriodFromNow) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {16, 0x80000258u}, {20, 0u}});
    Start();
    EXPECT_EQ(session->alarmRemaining(), 3600) << "remaining without its flag";
    TickAfter(1000);
    clock.PassMs(50700);  // no tick in between
    session->ResetCountdown();
    EXPECT_EQ(session->alarmRemaining(), 600);
    // The first second is counted a whole second after the reset.
    clock.PassMs(900);
    EXPECT_FALSE(session->Tick().countdownShown);
    clock.PassMs(100);
    EXPECT_STREQ(session->Tick().countdownText.c_str(), " 0:09:59");
    EXPECT_EQ(Saves(), 0) << "a countdown reset is not saved by itself";
}

TEST_F(TimerSessionTest, PeriodListsAndTheShortestPeriod) {
    Start();
    const struct {
        int hours, minutes;
        int period, shownHours, shownMinutes;
    } cases[] = {
        {0, 0, 300, 0, 1},         // "00" becomes 300 s and the lists move
        {0, 1, 300, 0, 1},
        {1, 6, 5400, 1, 6},
        {24, 11, 89700, 24, 11},   // 24 h 55 min
        {-1, 99, 3300, 0, 11},     // no selection / out of range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + "/" + std::to_string(c.minutes));
        const timer::PeriodPositions p = session->SelectPeriod(c.hours, c.minutes);
        EXPECT_EQ(session->alarmPeriod(), c.period);
        EXPECT_EQ(p.hours, c.shownHours);
        EXPECT_EQ(p.minutes, c.shownMinutes);
        EXPECT_EQ(session->alarmRemaining(), 3600) << "the countdown is not changed";
    }
    EXPECT_EQ(Saves(), 0) << "a period choice is not saved by itself";
}

TEST_F(TimerSessionTest, LongestPeriodAndItsCountdownSurviveARestart) {
    Start();
    session->SelectPeriod(24, 11);
    session->ResetCountdown();
    session->FinalSave();
    Start();
    EXPECT_EQ(session->alarmPeriod(), 89700);
    EXPECT_EQ(session->alarmRemaining(), 89700);
    EXPECT_EQ(session->periodPositions().hours, 24);
    EXPECT_EQ(session->periodPositions().minutes, 11);
}

TEST_F(TimerSessionTest, WhichChangesAreSaved) {
    Start();
    session->ResetStopwatch();
    EXPECT_EQ(Saves(), 1);
    session->ToggleAlarm();
    EXPECT_EQ(Saves(), 2);
    EXPECT_EQ(WordAt(File(), 12), 0x80000001u);
    session->SelectAction(4);
    EXPECT_EQ(Saves(), 3);
    EXPECT_EQ(WordAt(File(), 24), 0x80000004u);
    session->SelectAction(5);
    session->SelectAction(-1);
    EXPECT_EQ(Saves(), 3) << "no such action";
    EXPECT_EQ(session->actionIndex(), 4);
    session->SelectPeriod(2, 0);
    session->ResetCountdown();
    EXPECT_EQ(Saves(), 3);
    EXPECT_EQ(WordAt(File(), 16), 0x80000E10u) << "written at the next save";
    session->SaveState();
    EXPECT_EQ(WordAt(File(), 16), 0x80001C20u);
    EXPECT_EQ(WordAt(File(), 20), 0x80001C20u);
}

TEST_F(TimerSessionTest, SuspendSavesOnceAndResumeLeavesTheSuspendedTimeOut) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000E10u}});
    Start();
    TickAfter(100);
    session->SuspendSave();
    session->SuspendSave();
    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(session->suspended());
    EXPECT_EQ(WordAt(File(), 8), 100u);
    EXPECT_EQ(WordAt(File(), 20), 0x80000DACu);  // 3500

    // Asleep longer than the countdown had left; the first tick after the
    // wake comes before the resume is reported, and counts nothing.
    clock.Pass(5000);
    TickResult early = session->Tick();
    EXPECT_TRUE(early.clockRefreshed) << "the clock line shows the time";
    EXPECT_FALSE(early.stopwatchShown || early.countdownShown || early.alarmDue);
    EXPECT_EQ(session->alarmRemaining(), 3500);
    session->ResumeLoad();
    EXPECT_FALSE(session->suspended());
    TickResult r = TickAfter(1);
    EXPECT_STREQ(r.stopwatchText.c_str(), " 0:01:41");
    EXPECT_STREQ(r.countdownText.c_str(), " 0:58:19");

    // A resume without a suspend before it reloads nothing.
    files.files[kName] = TimerFileWith({});
    session->ResumeLoad();
    EXPECT_TRUE(session->alarmChecked());
}

// A backup program holds the file while the machine goes to sleep: the
// suspend's save fails, and the file keeps an older state. The resume goes
// on from the values held, without the time asleep, and does not step back
// to the file's; the next save writes them.
TEST_F(TimerSessionTest, ASuspendWhoseSaveFailedResumesFromTheValuesHeld) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000E10u}});
    Start();
    TickAfter(100);
    session->SaveState();
    TickAfter(200);
    files.writesFail = true;
    session->SuspendSave();
    EXPECT_EQ(errors, std::vector<std::string>{"Error :: Can not save data (2)\nTavTimer.dat"});
    EXPECT_EQ(WordAt(File(), 8), 100u) << "the file holds the older stopwatch";
    clock.Pass(5000);
    files.writesFail = false;
    session->ResumeLoad();
    const TickResult r = TickAfter(1);
    EXPECT_STREQ(r.stopwatchText.c_str(), " 0:05:01");
    EXPECT_STREQ(r.countdownText.c_str(), " 0:54:59");
    session->SaveState();
    EXPECT_EQ(WordAt(File(), 8), 301u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TimerSessionTest, RefusedSuspendLetsTheNextSuspendSaveAgain) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000E10u}});
    Start();
    TickAfter(100);
    session->SuspendSave();
    session->SuspendRefused();
    EXPECT_FALSE(session->suspended());
    TickAfter(200);
    session->SuspendSave();
    EXPECT_EQ(Saves(), 2);
    EXPECT_EQ(WordAt(File(), 8), 300u) << "the stopwatch as it was at the real suspend";
    EXPECT_EQ(WordAt(File(), 20), 0x80000CE4u);  // 3300
    clock.Pass(5000);
    session->ResumeLoad();
    const TickResult r = TickAfter(1);
    EXPECT_STREQ(r.stopwatchText.c_str(), " 0:05:01");
}

TEST_F(TimerSessionTest, FinalSaveOnceThenEverythingFreezes) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000005u}});
    Start();
    TickAfter(2);
    session->FinalSave();
    session->FinalSave();
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(WordAt(File(), 20), 0x80000003u);
    const TickResult r = TickAfter(10);
    EXPECT_FALSE(r.clockRefreshed);
    EXPECT_FALSE(r.countdownShown);
    EXPECT_FALSE(r.alarmDue);
    EXPECT_EQ(session->alarmRemaining(), 3);
}

// One box for a run of failures of the file, which names it; a save that
// succeeds lets the next failure show again.
TEST_F(TimerSessionTest, SaveFailuresAreShownOnceAndTheStateIsKept) {
    Start();
    files.temporaryFails = true;
    session->ToggleAlarm();
    session->SelectAction(2);
    files.opensFail = files.temporaryFails = false;
    files.writesFail = true;
    session->ResetStopwatch();
    EXPECT_EQ(errors, std::vector<std::string>{"Error :: Can not save data (3)\nTavTimer.dat"});
    EXPECT_TRUE(session->alarmChecked());
    EXPECT_EQ(session->actionIndex(), 2);

    files.writesFail = false;
    session->SaveState();
    files.writesFail = true;
    session->SaveState();
    EXPECT_EQ(errors, (std::vector<std::string>{"Error :: Can not save data (3)\nTavTimer.dat",
                                                "Error :: Can not save data (2)\nTavTimer.dat"}));

    files.files.clear();
    errors.clear();
    Start();
    EXPECT_EQ(errors, std::vector<std::string>{"Error :: Can not save data (1)\nTavTimer.dat"});
}

// Held by a backup program at start-up: the session waits a moment, goes on
// from the defaults and writes nothing. The first read that can (here a
// save) keeps what the user set during this run (the action, the stopwatch
// reset that triggered it), takes the rest from the file, and saves that at
// once; the window is told to show it.
TEST_F(TimerSessionTest, AFileHeldAtStartUpIsMergedByTheFirstSaveThatCanReadIt) {
    files.files[kName] = TimerFileWith({{8, 600u}, {12, 0x80000001u}, {16, 0x80001C20u}, {20, 0x80000E10u},
                                        {24, 0x80000000u}});
    const Bytes stored = File();
    files.held[kName] = -1;
    int shown = 0;
    session = std::make_unique<TimerSession>(clock, files, [this](const char* text) { errors.push_back(text); });
    session->OnFileRead([&] { ++shown; });
    session->LoadState();
    EXPECT_EQ(files.waits.size(), static_cast<size_t>(suite::kStartUpRetries));
    EXPECT_FALSE(session->alarmChecked());
    EXPECT_EQ(session->alarmPeriod(), 3600);

    session->SelectAction(1);
    session->SelectAction(3);  // "Do nothing" instead of the file's "Shut down"
    EXPECT_EQ(File(), stored);
    EXPECT_EQ(errors, std::vector<std::string>{"Error :: Can not save data (3)\nTavTimer.dat"});
    EXPECT_EQ(shown, 0);

    clock.now += 50;
    files.held.clear();
    EXPECT_STREQ(session->ResetStopwatch().c_str(), "0:00:00") << "the reset is carried out";
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(session->alarmChecked()) << "from the file";
    EXPECT_EQ(session->alarmPeriod(), 7200);
    EXPECT_EQ(session->actionIndex(), 3) << "the user's, never the file's shut-down";
    EXPECT_EQ(session->stopwatchSeconds(), 0);
    EXPECT_EQ(WordAt(File(), 8), 0u) << "saved at once";
    EXPECT_EQ(WordAt(File(), 12), 0x80000001u);
    EXPECT_EQ(WordAt(File(), 24), 0x80000003u);
    TickResult r = TickAfter(2);
    EXPECT_STREQ(r.stopwatchText.c_str(), " 0:00:02");
    EXPECT_STREQ(r.countdownText.c_str(), " 0:59:58") << "the file's armed countdown, from now";

    session->SelectAction(0);
    EXPECT_EQ(WordAt(File(), 24), 0x80000000u) << "saving goes on";
    files.temporaryFails = true;
    session->SelectAction(1);
    EXPECT_EQ(errors.size(), 2u) << "a new failure after the file was read shows again";
    EXPECT_EQ(shown, 1);
}

// The tick tries a file waited for again every few seconds on its own: the
// values come back without a save, and are saved at once.
TEST_F(TimerSessionTest, AFileHeldAtStartUpIsTriedAgainByTheTick) {
    files.files[kName] = TimerFileWith({{8, 600u}, {12, 0x80000001u}, {16, 0x80001C20u}, {20, 0x80000E10u},
                                        {24, 0x80000004u}});
    files.held[kName] = -1;
    int shown = 0;
    session = std::make_unique<TimerSession>(clock, files, [this](const char* text) { errors.push_back(text); });
    session->OnFileRead([&] { ++shown; });
    session->LoadState();
    session->SelectPeriod(0, 3);
    TickAfter(suite::kCatchUpRetryMs / 1000 + 1);
    EXPECT_EQ(shown, 0) << "still held";
    files.held.clear();
    TickAfter(suite::kCatchUpRetryMs / 1000 + 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(session->alarmChecked());
    EXPECT_EQ(session->actionIndex(), 4);
    EXPECT_EQ(session->alarmPeriod(), 900) << "the user's choice";
    EXPECT_EQ(WordAt(File(), 16), 0x80000384u);
    EXPECT_TRUE(errors.empty());
}

// After a suspend with no resume reported (a suspend given up without a
// notice), the instruments go on by themselves once a minute of ticks came,
// from where they stood; a late resume then changes nothing.
TEST_F(TimerSessionTest, AResumeThatNeverComesFreezesTheInstrumentsOnlyForAMinute) {
    files.files[kName] = TimerFileWith({{12, 0x80000001u}, {20, 0x80000E10u}});
    Start();
    TickAfter(10);
    session->SuspendSave();
    TickResult r;
    for (int i = 0; i + 1 < TimerSession::kTicksWithoutResume; ++i) {
        clock.PassMs(500);
        r = session->Tick();
        EXPECT_FALSE(r.countdownShown) << i;
    }
    EXPECT_TRUE(session->suspended());
    clock.PassMs(500);
    r = session->Tick();
    EXPECT_FALSE(session->suspended());
    r = TickAfter(1);
    EXPECT_STREQ(r.countdownText.c_str(), " 0:59:49") << "the minute without a resume not counted";
    session->ResumeLoad();
    r = TickAfter(1);
    EXPECT_STREQ(r.countdownText.c_str(), " 0:59:48") << "a late resume does not step back";
}

}  // namespace
