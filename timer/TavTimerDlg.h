// The timer window: the clock, the stopwatch with its reset, and the alarm
// countdown with its action, period, arming button and reset. A small
// topmost window the keys move around the screen; its state lives in
// TavTimer.dat and survives restarts and suspends.
#pragma once
#include <array>

#include "common/PowerActions.h"
#include "framework/Dialog.h"
#include "framework/Handle.h"
#include "timer/AlarmHandler.h"
#include "timer/Clock.h"
#include "timer/TimerSession.h"
#include "timer/res/resource.h"

class CTavTimerDlg : public fx::Dialog {
public:
    enum { IDD = IDD_TAVTIMER_DIALOG };
    // The message the countdown sends to its own window when it reaches
    // zero (lParam: the kind, 2).
    static constexpr UINT WM_SHOW_ALARM = 0x406;

    CTavTimerDlg(timer::Clock& clock, timer::FileSystem& files, PowerSystem& power);

    // Every key-down and key-up goes to the dialog window itself, whatever
    // control has the focus, and no further: the lists and buttons cannot be
    // worked from the keyboard, and Enter and Escape do not close the window.
    bool PreTranslateMessage(MSG& msg) override;

private:
    static constexpr UINT kTickTimerId = 108;
    static constexpr UINT kTickPeriodMs = 500;

    bool OnInitDialog() override;
    void FillLists();
    // The action, the period lists, the check box and the countdown as the
    // session holds them.
    void ShowSettings();
    void OnTick();
    LRESULT m_fnShowAlarmMsg(WPARAM wParam, LPARAM kind);
    fx::Handled OnPowerBroadcast(WPARAM event);
    void OnAlarmTimerClicked();
    void OnPeriodChosen();
    void ShowAlarmState();
    void ShowCountdown();
    void ShowSaveError(const char* text) const;

    timer::Clock& clock_;
    // Holds the shutdown privilege for as long as the dialog object lives.
    CPowerActions m_powerActions;
    timer::TimerSession session_;
    timer::AlarmHandler alarm_;
    fx::Font stopwatchFont_;
    fx::Font countdownFont_;
    // Shared icons from the module's resources: never destroyed.
    std::array<HICON, 2> alarmIcons_{};
    // Set while the tick itself delivers the alarm message: the alarm (and
    // the power action after it) answers the program's own countdown only.
    bool deliveringAlarm_ = false;
};
