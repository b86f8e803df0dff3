// What happens when the countdown reaches zero: the "Alarm" dialog runs for
// the current action, and when it ends with OK the action is carried out
// (the state is saved first, since the machine may go away).
#pragma once
#include <functional>

#include "common/PowerActions.h"
#include "timer/TimerSession.h"

namespace timer {

// The kind the program sends with its alarm message.
constexpr int kAlarmKindCountdown = 2;

class AlarmHandler {
public:
    AlarmHandler(TimerSession& session, CPowerActions& power) : session_(session), power_(power) {}

    // The alarm message of `kind`. Kind 2 takes the action list's
    // `listSelection` as the current action; kinds 1 and 3 keep it; any
    // other kind does nothing. `runDialog` runs the "Alarm" dialog, whose
    // buttons may change the current action, and tells whether it ended
    // with OK. A message arriving while one is handled does nothing.
    void OnAlarmMessage(int kind, int listSelection, const std::function<bool()>& runDialog);

    // Carries out the current action after an OK.
    void CarryOut();

    int& currentAction() { return currentAction_; }
    bool alarmShown() const { return alarmShown_; }

private:
    TimerSession& session_;
    CPowerActions& power_;
    int currentAction_ = kActionShutDown;
    bool alarmShown_ = false;
};

}  // namespace timer
