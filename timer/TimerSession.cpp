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

void TimerSession::LoadState() {
    const StoreResult loaded = file_.Load(values_, startedUp_ ? OpenWait::No : OpenWait::AtStartUp);
    startedUp_ = true;
    RestartFromValues();
    if (loaded.caughtUp) notice_.Clear();
    // A load that wrote nothing is no successful write: it does not let a
    // failure already shown show again.
    if (loaded.error != SaveError::None) Report(loaded.error);
}

void TimerSession::SaveState() {
    const StoreResult saved = file_.Save(values_);
    if (!saved.caughtUp) {
        Report(saved.error);
        return;
    }
    notice_.Clear();
    RestartFromValues();
    if (showFileRead_) showFileRead_();
}

void TimerSession::SuspendSave() {
    if (suspended_) return;
    suspended_ = true;
    SaveState();
}

void TimerSession::ResumeLoad() {
    if (!suspended_) return;
    suspended_ = false;
    // The suspend's save did not reach the file: it holds an older state.
    if (file_.behind()) {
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
    // until then.
    if (suspended_) return r;
    const MonotonicMs elapsedNow = clock_.Monotonic();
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
    SaveState();
    // The save may have read the stopwatch of a file it had waited for.
    return values_.stopwatchSeconds == 0 ? ZeroDuration() : FormatDuration(values_.stopwatchSeconds);
}

void TimerSession::ToggleAlarm() {
    values_.alarmChecked = !values_.alarmChecked;
    SaveState();
}

PeriodPositions TimerSession::SelectPeriod(int hoursPosition, int minutesPosition) {
    PeriodPositions p{std::clamp(hoursPosition, 0, kHourEntries - 1),
                      std::clamp(minutesPosition, 0, kMinuteEntries - 1)};
    values_.alarmPeriod = p.hours * 3600 + p.minutes * kMinuteStep * 60;
    if (values_.alarmPeriod < kMinPeriod) {
        values_.alarmPeriod = kMinPeriod;
        p = periodPositions();
    }
    return p;
}

void TimerSession::SelectAction(int position) {
    if (position < 0 || position >= kActionCount) return;
    values_.alarmAction = position;
    SaveState();
}

void TimerSession::ResetCountdown() {
    values_.alarmRemaining = values_.alarmPeriod;
    countdownMark_ = clock_.Monotonic();
}

PeriodPositions TimerSession::periodPositions() const {
    return PeriodPositions{values_.alarmPeriod / 3600,
                           (values_.alarmPeriod % 3600) / 60 / kMinuteStep};
}

}  // namespace timer
