// The "Alarm" dialog without the window: in every mode but "Alarm" a ten
// second countdown with a shrinking bar that ends the dialog with OK; in
// "Alarm" mode an empty bar and the time it has been ringing, measured on the
// steady clock so that setting the calendar clock does not move it.
#pragma once

#include "timer/Clock.h"
#include "timer/TimerTexts.h"

namespace timer {

class AlarmCountdown {
public:
    static constexpr int kBarMax = 10;

    AlarmCountdown(Clock& clock, int action);

    bool ringing() const { return ringing_; }
    // The bar's position: the seconds left of a countdown, 0 while ringing.
    int barPosition() const { return counter_; }
    // The ringing time: "0:00:00" at the start, then "%2d:%02d:%02d".
    const Text& ringingText() const { return ringingText_; }

    struct Step {
        bool textChanged = false;  // ringing: a new second to show
        bool endWithOk = false;    // countdown: the time is up
    };
    // One second of the dialog's timer. The sound plays on every tick.
    Step Tick();

private:
    Clock& clock_;
    bool ringing_;
    int counter_;
    // Steady time at which the ringing began, and the seconds last shown.
    MonotonicMs ringingStart_ = 0;
    int64_t shownSeconds_ = 0;
    Text ringingText_;
};

}  // namespace timer
