// The main dialog's window timers: one int member per timer holding its id
// while it runs and 0 otherwise, and the rule that picks the step of a
// firing timer.
#pragma once
#include <cstdint>

namespace panel {

enum PanelTimerId : int {
    kTimerParse = 100,          // 100 ms, re-armed after each parse run
    kTimerTransmit = 101,       // 40 ms while bytes wait to be sent
    kTimerSync = 102,           // 500 ms while connecting / synchronising
    kTimerSlider = 107,         // 200 ms brightness slider debounce
    kTimerStatePush = 113,      // full state push after sync or resume
    kTimerWanReset = 114,       // 2000 ms WAN power-cycle: power on again
    kTimerWanReenable = 115,    // 20000 ms: WAN buttons usable again
    kTimerLanPoll = 116,        // wireless LAN link poll
    kTimerCameraRestart = 119,  // 1000 ms camera power-cycle
    kTimerOsdHide = 120,        // 2000 ms on-screen display timeout
};

struct PanelTimers {
    int sync = 0;
    int parse = 0;
    int transmit = 0;
    int slider = 0;
    int statePush = 0;
    int wanReset = 0;
    int wanReenable = 0;
    int lanPoll = 0;
    int cameraRestart = 0;
    int osdHide = 0;

    // The member of timer `id`; nullptr for an id that is not one of ours.
    int* Member(int id);
    const int* Member(int id) const;
    void ClearAll() { *this = PanelTimers{}; }
};

// What one WM_TIMER does.
struct TimerDecision {
    // The timer whose step runs (0: none).
    int step = 0;
    // False when the message is swallowed without default processing.
    bool passOn = true;
};

// While suspended or exiting nothing runs and nothing is passed on.
// Otherwise the members are compared with the firing id in the order
// 102, 100, 101, 107, 113, 114, 115, 116, 119, 120; the first member that is
// not 0 and equals the id gives the step.
TimerDecision DecideTimer(const PanelTimers& timers, uintptr_t firedId, bool suspended,
                          bool exiting);

}  // namespace panel
