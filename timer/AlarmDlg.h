// The "Alarm" dialog: a ten-second countdown with a red bar and a sound each
// second that ends with OK, or in "Alarm" mode a ringing clock that only a
// button ends. The three action buttons change the current action and end
// with OK at once; "Cancel" (and Escape) end it with nothing to do. It opens
// with the keyboard on "Cancel".
#pragma once
#include <optional>

#include "framework/Dialog.h"
#include "timer/AlarmCountdown.h"
#include "timer/Clock.h"
#include "timer/res/resource.h"

class CAlarmDlg : public fx::Dialog {
public:
    enum { IDD = IDD_ALARM };
    // `currentAction` is read for the mode and overwritten by the buttons.
    CAlarmDlg(timer::Clock& clock, int& currentAction);

private:
    static constexpr UINT kTickTimerId = 110;
    static constexpr UINT kTickPeriodMs = 1000;

    bool OnInitDialog() override;
    // The dialog has no OK button: an OK command does not end it (Enter
    // presses the default button, "Cancel", or the button that has the focus).
    void OnOK() override {}
    void OnTick();
    void Choose(int action);

    timer::Clock& clock_;
    int& currentAction_;
    std::optional<timer::AlarmCountdown> countdown_;
};
