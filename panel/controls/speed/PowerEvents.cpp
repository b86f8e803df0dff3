#include "panel/controls/speed/PowerEvents.h"

#include <cstdio>

#include "common/SuiteWindows.h"
#include "panel/res/PanelTimers.h"

namespace panel {

int PowerEvents::OnPowerBroadcast(unsigned event) {
    switch (event) {
        case kPowerQuerySuspend:
        case kPowerSuspend:
            OnSuspend();
            break;
        case kPowerQuerySuspendFailed:
            if (suspended_) {
                suspended_ = false;
                host_.ReleaseControllerEvents(false);
            }
            break;
        case kPowerResumeCritical:
        case kPowerResumeSuspend:
        case kPowerResumeAutomatic:
            OnResume(event);
            break;
        default:
            break;
    }
    return 1;
}

void PowerEvents::CountAndShow(PowerCounter counter) {
    ++counters_[counter];
    char digit[4];
    std::snprintf(digit, sizeof digit, "%u", counters_[counter] % 10u);
    host_.SetItemText(kCounterTextIds[counter], digit);
}

void PowerEvents::OnSuspend() {
    CountAndShow(kSuspendRequests);
    // A query followed by the suspend itself acts once.
    if (suspended_) return;
    CountAndShow(kSuspends);
    suspended_ = true;
    host_.HoldControllerEvents();
    if (host_.WindowExists(suite::kTitleCamera)) host_.PostToWindow(suite::kTitleCamera, kMessageClose);
    host_.SaveSettings();
}

void PowerEvents::OnResume(unsigned event) {
    if (event != kPowerResumeCritical && event != kPowerResumeSuspend &&
        event != kPowerResumeAutomatic)
        return;
    CountAndShow(kResumeBroadcasts);
    if (event == kPowerResumeCritical) {
        CountAndShow(kCriticalResumes);
    } else if (event == kPowerResumeSuspend) {
        CountAndShow(kUserResumes);
        // Already handled by the automatic resume that came first.
        if (!suspended_) return;
    } else {
        CountAndShow(kAutomaticResumes);
    }
    CountAndShow(kResumesActedOn);
    // Before the flag clears: nothing received before the sleep is handled
    // once the state it told of has been replaced by the reload and push.
    host_.ReleaseControllerEvents(true);
    suspended_ = false;
    host_.LoadSettings();
    PushStoredState(event == kPowerResumeCritical ? kStatePushDelayCriticalMs : kStatePushDelayMs);
}

void PowerEvents::PushStoredState(unsigned fullPushDelayMs) {
    host_.PushControllerState(false);
    if (host_.TimerRunning(kTimerStatePush)) host_.StopTimer(kTimerStatePush);
    host_.StartTimer(kTimerStatePush, fullPushDelayMs);
}

}  // namespace panel
