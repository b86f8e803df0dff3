// The main dialog's window timers: their ids, which of them the dialog
// stops before their handler runs, and when none of them may run.
#pragma once
#include "framework/TimerTable.h"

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

struct PanelTimer {
    PanelTimerId id;
    // One-shot timers are stopped before their handler; the handlers of the
    // periodic ones stop them when their work is done.
    fx::TimerKind kind;
};

constexpr PanelTimer kPanelTimers[] = {
    {kTimerSync, fx::TimerKind::Periodic},
    {kTimerParse, fx::TimerKind::Periodic},
    {kTimerTransmit, fx::TimerKind::Periodic},
    {kTimerSlider, fx::TimerKind::Periodic},
    {kTimerStatePush, fx::TimerKind::Periodic},
    {kTimerWanReset, fx::TimerKind::Periodic},
    {kTimerWanReenable, fx::TimerKind::Periodic},
    {kTimerLanPoll, fx::TimerKind::OneShot},
    {kTimerCameraRestart, fx::TimerKind::Periodic},
    {kTimerOsdHide, fx::TimerKind::Periodic},
};

// The kind of timer `id` (periodic for an id that is not one of ours).
fx::TimerKind PanelTimerKind(int id);

// While the machine is suspended or the panel is ending, no timer runs and
// every timer message is swallowed.
constexpr bool PanelTimersHeld(bool suspended, bool exiting) { return suspended || exiting; }

}  // namespace panel
