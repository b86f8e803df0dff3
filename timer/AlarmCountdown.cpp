#include "timer/AlarmCountdown.h"

namespace timer {

AlarmCountdown::AlarmCountdown(Clock& clock, int action)
    : clock_(clock), ringing_(action == kActionRing), counter_(ringing_ ? 0 : kBarMax) {
    if (ringing_) {
        ringingStart_ = clock_.Now();
        ringingText_ = ZeroDuration();
    }
}

AlarmCountdown::Step AlarmCountdown::Tick() {
    Step step;
    if (ringing_) {
        const WallSeconds now = clock_.Now();
        if (now != lastShownSecond_) {
            lastShownSecond_ = now;
            const int64_t seconds = now - ringingStart_;
            ringingText_ = FormatDuration(static_cast<int32_t>(seconds));
            step.textChanged = true;
        }
        return step;
    }
    --counter_;
    step.endWithOk = counter_ <= 0;
    return step;
}

}  // namespace timer
