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
        const int64_t seconds = elapsed > 0 ? (elapsed + 500) / 1000 : 0;
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            ringingText_ = FormatDuration(static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max())));
            step.textChanged = true;
        }
        return step;
    }
    --counter_;
    step.endWithOk = counter_ <= 0;
    return step;
}

}  // namespace timer
