#include "timer/AlarmHandler.h"

namespace timer {

void AlarmHandler::OnAlarmMessage(int kind, int listSelection,
                                  const std::function<bool()>& runDialog) {
    if (alarmShown_) return;
    if (kind == kAlarmKindCountdown) {
        currentAction_ = listSelection;
    } else if (kind != 1 && kind != 3) {
        return;
    }
    alarmShown_ = true;
    const bool ok = runDialog();
    if (ok) CarryOut();
    alarmShown_ = false;
}

// No message follows a failed power call. A hibernate or stand by that
// failed is followed by no resume either, so the instruments must not wait
// for one.
void AlarmHandler::CarryOut() {
    constexpr bool kForce = false;
    switch (currentAction_) {
    case kActionHibernate:
        session_.SuspendSave();
        if (!power_.Hibernate(kForce)) session_.SuspendRefused();
        break;
    case kActionStandBy:
        session_.SuspendSave();
        if (!power_.StandBy(kForce)) session_.SuspendRefused();
        break;
    case kActionDoNothing:
    case kActionRing:
        break;
    default:
        session_.FinalSave();
        power_.ShutDown(kForce);
        break;
    }
}

}  // namespace timer
