// The panel's answer to the system's suspend and resume broadcasts: the
// suspended flag that silences the panel's timers, seven diagnostic
// counters (each shown as its last digit in a status text), and after a
// resume the settings reload with the two state pushes to the controller
// (one at once, the full one when timer 113 fires).
//
// Called by the panel dialog:
//   OnPowerBroadcast   WM_POWERBROADCAST (wParam = event); the dialog answers
//                      with its result, always TRUE
//   Suspended          read by the WM_TIMER dispatcher: while true, no timer
//                      step runs
#pragma once
#include <array>
#include <cstdint>

#include "panel/controls/ControlsHost.h"

namespace panel {

// WM_POWERBROADCAST events the panel acts on.
enum PowerBroadcastEvent : unsigned {
    kPowerQuerySuspend = 0,      // PBT_APMQUERYSUSPEND
    kPowerSuspend = 4,           // PBT_APMSUSPEND
    kPowerResumeCritical = 6,    // PBT_APMRESUMECRITICAL
    kPowerResumeSuspend = 7,     // PBT_APMRESUMESUSPEND
    kPowerResumeAutomatic = 18,  // PBT_APMRESUMEAUTOMATIC
};

enum PowerCounter : int {
    kSuspendRequests,   // every suspend broadcast handled
    kSuspends,          // suspend broadcasts that set the suspended flag
    kResumeBroadcasts,  // every resume broadcast handled
    kCriticalResumes,
    kUserResumes,
    kAutomaticResumes,
    kResumesActedOn,    // resumes that reloaded and pushed the state
    kPowerCounterCount,
};

class PowerEvents {
public:
    // Status texts of the counters, in PowerCounter order.
    static constexpr std::array<int, kPowerCounterCount> kCounterTextIds{1049, 1059, 1047, 1048,
                                                                         1060, 1061, 1058};
    // Full state push after a resume (the timer the link's push uses too).

    explicit PowerEvents(ControlsHost& host) : host_(host) {}

    // Suspend events run OnSuspend, resume events OnResume, every other
    // event is ignored. Returns the message's result: 1 (a suspend query is
    // always granted).
    int OnPowerBroadcast(unsigned event);
    // Once per suspend: suspended flag set, "TavCam" closed, settings saved.
    void OnSuspend();
    // Clears the suspended flag, reloads the settings, pushes the state and
    // starts timer 113 for the full push (1000 ms after a critical resume,
    // 500 ms otherwise). A resume-suspend that follows an automatic resume
    // is only counted.
    void OnResume(unsigned event);

    bool Suspended() const { return suspended_; }
    unsigned Count(PowerCounter counter) const { return counters_[counter]; }

private:
    void CountAndShow(PowerCounter counter);

    ControlsHost& host_;
    bool suspended_ = false;
    std::array<unsigned, kPowerCounterCount> counters_{};
};

}  // namespace panel
