#include "timer/TimerSession.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace timer {

namespace {

// A span of wall-clock seconds as a 32-bit count: the clock may be set far
// forward or back, and the counts must never wrap.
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
    const WallSeconds now = clock_.Now();
    stopwatchStart_ = now - values_.stopwatchSeconds;
    lastShownSecond_ = now;
    currentTickSecond_ = now;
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
        values_.stopwatchSeconds = ToCount(now - stopwatchStart_);
        r.clockRefreshed = true;
        r.stopwatchText = FormatDuration(values_.stopwatchSeconds);
        r.clockText = FormatClock(clock_.Local(now));
    }
    if (now != currentTickSecond_) {
        const int64_t elapsed = now - currentTickSecond_;
        currentTickSecond_ = now;
        // Runs every new second, armed or not, so that arming again never
        // counts the time spent disarmed.
        if (values_.alarmChecked && values_.alarmRemaining > 0) {
            const int64_t left = static_cast<int64_t>(values_.alarmRemaining) - elapsed;
            values_.alarmRemaining = ToCount(std::max<int64_t>(left, 0));
            r.countdownShown = true;
            r.countdownText = countdownText();
            r.alarmDue = values_.alarmRemaining == 0;
        }
    }
    return r;
}

Text TimerSession::ResetStopwatch() {
    stopwatchStart_ = clock_.Now();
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
    currentTickSecond_ = clock_.Now();
}

PeriodPositions TimerSession::periodPositions() const {
    return PeriodPositions{values_.alarmPeriod / 3600,
                           (values_.alarmPeriod % 3600) / 60 / kMinuteStep};
}

}  // namespace timer
