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

// The power calls' results are not examined: a failed hibernate or stand by
// leaves the suspended flag set until the next resume event.
void AlarmHandler::CarryOut() {
    constexpr bool kForce = false;
    switch (currentAction_) {
    case kActionHibernate:
        session_.SuspendSave();
        power_.Hibernate(kForce);
        break;
    case kActionStandBy:
        session_.SuspendSave();
        power_.StandBy(kForce);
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
