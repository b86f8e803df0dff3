#include "timer/TimerSession.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace timer {

namespace {

// A span of seconds as a 32-bit count that never wraps.
int32_t ToCount(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

TimerSession::TimerSession(Clock& clock, FileSystem& files,
                           std::function<void(const char*)> showError)
    : clock_(clock), file_(files), showError_(std::move(showError)) {}

void TimerSession::Report(SaveError error) {
    const std::string text = notice_.Take(error);
    if (!text.empty() && showError_) showError_(text.c_str());
}

void TimerSession::RestartFromValues() {
    // A file written while the stopwatch counted calendar time may hold a
    // negative reading, left by a clock set back; elapsed time is never
    // below zero.
    values_.stopwatchSeconds = std::max<int32_t>(values_.stopwatchSeconds, 0);
    const MonotonicMs now = clock_.Monotonic();
    stopwatchStart_ = now - values_.stopwatchSeconds * kMsPerSecond;
    countdownMark_ = now;
    lastShownSecond_ = clock_.Now();
}

void TimerSession::CaughtUp(const StoreResult& caught, const StoredTimer& file) {
    notice_.Clear();
    if (caught.filled) {
        const StoredTimer held = values_;
        values_ = file;
        if (userSet_.stopwatch) values_.stopwatchSeconds = held.stopwatchSeconds;
        if (userSet_.alarmChecked) values_.alarmChecked = held.alarmChecked;
        if (userSet_.period) values_.alarmPeriod = held.alarmPeriod;
        if (userSet_.remaining) values_.alarmRemaining = held.alarmRemaining;
        if (userSet_.action) values_.alarmAction = held.alarmAction;
        RestartFromValues();
    }
    userSet_ = UserSet{};
    StoredTimer unused;
    const StoreResult saved = file_.Save(values_, unused);
    if (saved.error != SaveError::None) Report(saved.error);
    if (showFileRead_) showFileRead_();
}

void TimerSession::LoadState() {
    StoredTimer read = values_;
    const StoreResult loaded = file_.Load(read, startedUp_ ? OpenWait::No : OpenWait::AtStartUp);
    startedUp_ = true;
    lastRetry_ = clock_.Monotonic();
    if (loaded.caughtUp) {
        CaughtUp(loaded, read);
        return;
    }
    if (loaded.filled) values_ = read;
    RestartFromValues();
    // A load that wrote nothing is no successful write: it does not let a
    // failure already shown show again.
    if (loaded.error != SaveError::None) Report(loaded.error);
}

void TimerSession::SaveState() {
    StoredTimer read;
    const StoreResult saved = file_.Save(values_, read);
    if (saved.caughtUp) {
        CaughtUp(saved, read);
        return;
    }
    Report(saved.error);
}

void TimerSession::SuspendSave() {
    if (suspended_) return;
    suspended_ = true;
    ticksSuspended_ = 0;
    SaveState();
}

void TimerSession::ResumeLoad() {
    if (!suspended_) return;
    suspended_ = false;
    // The suspend's save did not reach the file: it holds an older state.
    // The values held, which stood still while asleep, go on instead (as
    // they do when a file still waited for cannot be read by the load).
    if (file_.state() == suite::FileState::Behind) {
        RestartFromValues();
        return;
    }
    LoadState();
}

void TimerSession::SuspendRefused() { suspended_ = false; }

void TimerSession::FinalSave() {
    if (finalSaved_) return;
    finalSaved_ = true;
    SaveState();
}

TickResult TimerSession::Tick() {
    TickResult r;
    if (finalSaved_) return r;
    const WallSeconds now = clock_.Now();
    if (now != lastShownSecond_) {
        lastShownSecond_ = now;
        r.clockRefreshed = true;
        r.clockText = FormatClock(clock_.Local(now));
    }
    // Saved for a suspend: the resume reloads that state, so nothing counts
    // until then, or until the machine has clearly been running for a while
    // without one; the instruments then go on from where they stood, the
    // sleep not counted.
    if (suspended_) {
        if (++ticksSuspended_ < kTicksWithoutResume) return r;
        suspended_ = false;
        RestartFromValues();
    }
    const MonotonicMs elapsedNow = clock_.Monotonic();
    if (file_.state() == suite::FileState::Waiting && elapsedNow - lastRetry_ >= suite::kCatchUpRetryMs) {
        lastRetry_ = elapsedNow;
        StoredTimer read;
        const StoreResult caught = file_.CatchUp(read);
        if (caught.caughtUp) CaughtUp(caught, read);
    }
    if (AdvanceStopwatch(elapsedNow) || r.clockRefreshed) {
        r.stopwatchShown = true;
        r.stopwatchText = FormatDuration(values_.stopwatchSeconds);
    }
    if (AdvanceCountdown(elapsedNow)) {
        r.countdownShown = true;
        r.countdownText = countdownText();
        r.alarmDue = values_.alarmRemaining == 0;
    }
    return r;
}

bool TimerSession::AdvanceStopwatch(MonotonicMs now) {
    const int32_t reading = ToCount(WholeSecondsBetween(stopwatchStart_, now));
    if (reading <= values_.stopwatchSeconds) return false;
    values_.stopwatchSeconds = reading;
    return true;
}

bool TimerSession::AdvanceCountdown(MonotonicMs now) {
    const int64_t elapsed = WholeSecondsBetween(countdownMark_, now);
    if (elapsed == 0) return false;
    countdownMark_ += elapsed * kMsPerSecond;
    if (!values_.alarmChecked || values_.alarmRemaining <= 0) return false;
    // A late tick counts off every second it missed at once.
    const int64_t left = static_cast<int64_t>(values_.alarmRemaining) - elapsed;
    values_.alarmRemaining = ToCount(std::max<int64_t>(left, 0));
    return true;
}

Text TimerSession::ResetStopwatch() {
    stopwatchStart_ = clock_.Monotonic();
    values_.stopwatchSeconds = 0;
    userSet_.stopwatch = true;
    SaveState();
    return ZeroDuration();
}

void TimerSession::ToggleAlarm() {
    values_.alarmChecked = !values_.alarmChecked;
    userSet_.alarmChecked = true;
    // The countdown the user armed is the one shown.
    userSet_.remaining = true;
    SaveState();
}

PeriodPositions TimerSession::SelectPeriod(int hoursPosition, int minutesPosition) {
    PeriodPositions p{std::clamp(hoursPosition, 0, kHourEntries - 1),
                      std::clamp(minutesPosition, 0, kMinuteEntries - 1)};
    values_.alarmPeriod = p.hours * 3600 + p.minutes * kMinuteStep * 60;
    userSet_.period = true;
    if (values_.alarmPeriod < kMinPeriod) {
        values_.alarmPeriod = kMinPeriod;
        p = periodPositions();
    }
    return p;
}

void TimerSession::SelectAction(int position) {
    if (position < 0 || position >= kActionCount) return;
    values_.alarmAction = position;
    userSet_.action = true;
    SaveState();
}

void TimerSession::ResetCountdown() {
    values_.alarmRemaining = values_.alarmPeriod;
    userSet_.remaining = true;
    userSet_.period = true;
    countdownMark_ = clock_.Monotonic();
}

PeriodPositions TimerSession::periodPositions() const {
    return PeriodPositions{values_.alarmPeriod / 3600,
                           (values_.alarmPeriod % 3600) / 60 / kMinuteStep};
}

}  // namespace timer
