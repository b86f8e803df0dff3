#include "timer/AlarmCountdown.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace timer {

AlarmCountdown::AlarmCountdown(Clock& clock, int action)
    : clock_(clock), ringing_(action == kActionRing), counter_(ringing_ ? 0 : kBarMax) {
    if (ringing_) {
        ringingStart_ = clock_.Monotonic();
        ringingText_ = ZeroDuration();
    }
}

AlarmCountdown::Step AlarmCountdown::Tick() {
    Step step;
    if (ringing_) {
        // The ticks come once a second from the start, a few milliseconds
        // early or late: rounded, each one shows the next second and none is
        // skipped.
        const MonotonicMs elapsed = clock_.Monotonic() - ringingStart_;
        const int64_t seconds = elapsed > 0 ? (elapsed + kMsPerSecond / 2) / kMsPerSecond : 0;
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
            ringingText_ = FormatDuration(static_cast<int32_t>(std::min(seconds, kLongest)));
            step.textChanged = true;
        }
        return step;
    }
    --counter_;
    step.endWithOk = counter_ <= 0;
    return step;
}

}  // namespace timer
