// TavWin's window timers: every id and period, which timers the dialog stops
// before their handler runs, and when none of them may run. Portable: the
// protocol and the controls name their timers by these ids.
#pragma once
#include "framework/TimerTable.h"

namespace panel {

enum PanelTimerId : int {
    kTimerParse = 100,          // parse run, re-armed after each run
    kTimerTransmit = 101,       // while bytes wait to be sent
    kTimerSync = 102,           // while connecting / synchronising
    kTimerSlider = 107,         // brightness slider debounce: the first redraw
                                // of a drag arms it, its end sends the level
    kTimerStatePush = 113,      // full state push after sync or resume
    kTimerWanReset = 114,       // WAN power-cycle: power on again
    kTimerWanReenable = 115,    // WAN buttons usable again
    kTimerLanPoll = 116,        // wireless LAN link poll
    kTimerCameraRestart = 119,  // camera power-cycle: power on again
    kTimerOsdHide = 120,        // on-screen display timeout
    kTimerSettingsRetry = 121,  // "TavWin.dat" read again while it waits to be read
    kTimerPowerSource = 122,    // the battery profile looks at the power
                                // source once it has settled, and again
                                // until the link is synchronised
};

constexpr unsigned kParsePeriodMs = 100;
constexpr unsigned kTransmitPeriodMs = 40;
constexpr unsigned kSyncPeriodMs = 500;
constexpr unsigned kSliderDelayMs = 200;
constexpr unsigned kStatePushDelayMs = 500;           // after synchronisation or resume
constexpr unsigned kStatePushDelayCriticalMs = 1000;  // after a critical resume
constexpr unsigned kWanResetOffMs = 2000;
constexpr unsigned kWanResetSettleMs = 20000;
constexpr unsigned kLanPollPeriodMs = 10000;
constexpr unsigned kCameraRestartDelayMs = 1000;
constexpr unsigned kOsdHideDelayMs = 2000;
constexpr unsigned kPowerSourceSettleMs = 3000;  // a loose plug settles on its last change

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
    {kTimerSettingsRetry, fx::TimerKind::Periodic},
    {kTimerPowerSource, fx::TimerKind::Periodic},
};

// The kind of timer `id` (periodic for an id that is not one of ours).
constexpr fx::TimerKind PanelTimerKind(int id) {
    for (const PanelTimer& timer : kPanelTimers)
        if (timer.id == id) return timer.kind;
    return fx::TimerKind::Periodic;
}

// While the machine is suspended or the panel is ending, no timer runs and
// every timer message is swallowed.
constexpr bool PanelTimersHeld(bool suspended, bool exiting) { return suspended || exiting; }

}  // namespace panel
