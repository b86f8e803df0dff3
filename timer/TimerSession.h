// The timer window's state and rules without the window: the stopwatch, the
// alarm countdown with its period and action, their file, and when they are
// saved. The window turns its messages into these calls and shows what they
// return.
#pragma once
#include <cstdint>
#include <functional>

#include "timer/Clock.h"
#include "timer/TimerFile.h"
#include "timer/TimerTexts.h"

namespace timer {

// What one tick changed on the window.
struct TickResult {
    bool clockRefreshed = false;  // a new wall-clock second: the clock line
    Text clockText;
    bool stopwatchShown = false;  // a new stopwatch second, or the clock line
    Text stopwatchText;
    bool countdownShown = false;  // the armed countdown moved
    Text countdownText;
    bool alarmDue = false;        // the countdown reached zero: ring the alarm
};

// The period lists' positions.
struct PeriodPositions {
    int hours = 0;
    int minutes = 0;
};

class TimerSession {
public:
    // `showError` receives the text of a failed load or save (the first one
    // of a run of failures of the file, named in it); the session then goes
    // on with its state in memory.
    TimerSession(Clock& clock, FileSystem& files, std::function<void(const char*)> showError);

    // `show` runs when the file, which could not be read until then, was
    // read at last (by a save, a load or the tick's retry): the settings the
    // user changed during this run keep the user's values, the others come
    // from the file, that is saved at once, and the window shows it again.
    void OnFileRead(std::function<void()> show) { showFileRead_ = std::move(show); }

    // Reads the file (writing the default record when it is missing, short
    // or foreign) and restarts the stopwatch and the countdown from it. The
    // first load, at start-up, waits a moment for a file that exists but
    // cannot be opened.
    void LoadState();
    // Writes the file; while it could not be read yet, reads it first (see
    // OnFileRead).
    void SaveState();
    // Saves once before a suspend; later calls do nothing until a resume.
    // Until then the stopwatch and the countdown stand still: a tick that
    // comes after the machine wakes but before the resume is reported must
    // not count the time asleep. A resume that is never reported (a suspend
    // given up without a notice) ends that once kTicksWithoutResume ticks
    // came: the instruments go on from where they stood.
    void SuspendSave();
    // After a resume: reloads what SuspendSave wrote, so the time spent
    // suspended is left out. When that save did not reach the file, the
    // file holds an older state: the values held, which stood still while
    // asleep, go on instead. Nothing happens without a SuspendSave first.
    void ResumeLoad();
    // The suspend that SuspendSave saved for did not happen (another program
    // refused it, or the request failed): no resume follows, so the
    // instruments go on and the next suspend saves again.
    void SuspendRefused();
    // Saves once; afterwards the ticks do nothing.
    void FinalSave();

    // The window's half-second tick: the clock line once per new calendar
    // second; the stopwatch and the countdown by the whole seconds elapsed
    // on the steady clock since they last moved (a late tick moves them by
    // all it missed at once). While the file waits to be read, it is tried
    // again every suite::kCatchUpRetryMs.
    TickResult Tick();

    // Stopwatch "Reset": saves; returns the new stopwatch text, "0:00:00"
    // (the ticks show it with a leading space).
    Text ResetStopwatch();
    // "Alarm Timer": arms or disarms and saves; the remaining time stays.
    void ToggleAlarm();
    // A confirmed hours or minutes choice: sets the period (at least 300 s)
    // and returns the positions the lists must show. Not saved by itself.
    PeriodPositions SelectPeriod(int hoursPosition, int minutesPosition);
    // A confirmed action choice: saves. Positions outside the list are
    // passed over.
    void SelectAction(int position);
    // Countdown "Reset": the whole period again, from now. Not saved by
    // itself.
    void ResetCountdown();

    bool alarmChecked() const { return values_.alarmChecked; }
    int32_t alarmPeriod() const { return values_.alarmPeriod; }
    int32_t alarmRemaining() const { return values_.alarmRemaining; }
    int actionIndex() const { return values_.alarmAction; }
    int32_t stopwatchSeconds() const { return values_.stopwatchSeconds; }
    bool suspended() const { return suspended_; }
    bool finalSaved() const { return finalSaved_; }
    // The lists' positions for the period.
    PeriodPositions periodPositions() const;
    Text countdownText() const { return FormatDuration(values_.alarmRemaining); }

    // Ticks after a suspend with no resume before the instruments go on by
    // themselves: a minute of half-second ticks, so the machine has clearly
    // been running.
    static constexpr int kTicksWithoutResume = 120;

private:
    // What the user set during this run, which a file read late does not
    // take back.
    struct UserSet {
        bool stopwatch = false;
        bool alarmChecked = false;
        bool period = false;
        bool remaining = false;
        bool action = false;
    };

    void Report(SaveError error);
    // The file waited for was read (`file` holds its values when filled):
    // merges, saves, shows.
    void CaughtUp(const StoreResult& caught, const StoredTimer& file);
    // The stopwatch and the countdown go on from the values, from now.
    void RestartFromValues();
    // Advances the stopwatch reading, which never runs back; true when it
    // changed.
    bool AdvanceStopwatch(MonotonicMs now);
    // Counts off the whole seconds since the last one counted; true when the
    // armed countdown moved.
    bool AdvanceCountdown(MonotonicMs now);

    Clock& clock_;
    TimerFile file_;
    std::function<void(const char*)> showError_;
    std::function<void()> showFileRead_;
    suite::SaveErrorNotice notice_{kTimerFileName};
    bool startedUp_ = false;  // the start-up's load is done

    StoredTimer values_;
    // Wall-clock second of the last clock line.
    WallSeconds lastShownSecond_ = 0;
    // Steady time at which the stopwatch read 0.
    MonotonicMs stopwatchStart_ = 0;
    // Steady time up to which the countdown's whole seconds are counted off;
    // it moves on armed or not, so arming never counts the time disarmed.
    MonotonicMs countdownMark_ = 0;
    bool suspended_ = false;
    int ticksSuspended_ = 0;       // ticks since the suspend's save
    bool finalSaved_ = false;
    UserSet userSet_;
    MonotonicMs lastRetry_ = 0;    // steady time of the last read of a file waited for
};

}  // namespace timer
