// The panel's answer to the system's suspend and resume broadcasts: the
// suspended flag that holds the panel's timers, seven diagnostic counters
// (each shown as its last digit in a status text), the hold on the
// controller's messages received before the sleep, and after a resume the
// settings reload with the two state pushes to the controller (one at once,
// the full one when the state-push timer fires). The window answers the
// broadcast with OnPowerBroadcast's result, always TRUE.
#pragma once
#include <array>
#include <cstdint>

#include "panel/controls/ControlsHost.h"
#include "panel/res/resource.h"

namespace panel {

// WM_POWERBROADCAST events the panel acts on.
enum PowerBroadcastEvent : unsigned {
    kPowerQuerySuspend = 0,      // PBT_APMQUERYSUSPEND
    kPowerQuerySuspendFailed = 2,  // PBT_APMQUERYSUSPENDFAILED: another program vetoed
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
    static constexpr std::array<int, kPowerCounterCount> kCounterTextIds{
        IDC_COUNT_SUSPEND_REQUESTS, IDC_COUNT_SUSPENDS,     IDC_COUNT_RESUME_BROADCASTS,
        IDC_COUNT_CRITICAL_RESUMES, IDC_COUNT_USER_RESUMES, IDC_COUNT_AUTOMATIC_RESUMES,
        IDC_COUNT_RESUMES_ACTED_ON};

    explicit PowerEvents(ControlsHost& host) : host_(host) {}

    // Suspend events run OnSuspend, resume events OnResume; a vetoed suspend
    // query clears the suspended flag again and releases the held messages
    // (no resume follows it, and the state never left the machine, so
    // nothing is reloaded or pushed); every other event is ignored. Returns
    // the message's result: 1 (a suspend query is always granted).
    int OnPowerBroadcast(unsigned event);
    // Once per suspend: suspended flag set, the controller's messages
    // received so far held, "TavCam" closed, settings saved to the disk
    // itself.
    void OnSuspend();
    // Drops the held messages, clears the suspended flag, reloads the
    // settings, pushes the state and starts the state-push timer for the
    // full push (1000 ms after a critical resume, 500 ms otherwise). A
    // resume-suspend that follows an automatic resume is only counted.
    void OnResume(unsigned event);

    // The stored state to the controller as after a resume: the short push
    // now, the full one when the state-push timer fires `fullPushDelayMs`
    // later (a pending full push starts its wait again).
    void PushStoredState(unsigned fullPushDelayMs);

    bool Suspended() const { return suspended_; }
    unsigned Count(PowerCounter counter) const { return counters_[counter]; }

private:
    void CountAndShow(PowerCounter counter);

    ControlsHost& host_;
    bool suspended_ = false;
    std::array<unsigned, kPowerCounterCount> counters_{};
};

}  // namespace panel
