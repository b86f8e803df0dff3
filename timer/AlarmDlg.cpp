#include "timer/AlarmDlg.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <uxtheme.h>

#include "framework/Application.h"
#include "res/resource.h"

CAlarmDlg::CAlarmDlg(timer::Clock& clock, int& currentAction)
    : fx::Dialog(IDD), clock_(clock), currentAction_(currentAction) {
    OnTimer(kTickTimerId, [this] { OnTick(); });
    OnCommand(IDC_SHUT_DOWN, [this] { Choose(timer::kActionShutDown); }, BN_CLICKED);
    OnCommand(IDC_HIBERNATE, [this] { Choose(timer::kActionHibernate); }, BN_CLICKED);
    OnCommand(IDC_STAND_BY, [this] { Choose(timer::kActionStandBy); }, BN_CLICKED);
}

bool CAlarmDlg::OnInitDialog() {
    // A system-modal dialog is topmost on Windows; say it outright.
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A themed bar ignores its colour; this one is drawn plain.
    SetWindowTheme(Item(IDC_ALARM_BAR), L" ", L" ");
    SendItem(IDC_ALARM_BAR, PBM_SETRANGE32, 0, timer::AlarmCountdown::kBarMax);
    SendItem(IDC_ALARM_BAR, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
    countdown_.emplace(clock_, currentAction_);
    if (countdown_->ringing()) SetItemText(IDC_RINGING_TIME, countdown_->ringingText().c_str());
    SendItem(IDC_ALARM_BAR, PBM_SETPOS, static_cast<WPARAM>(countdown_->barPosition()));
    StartTimer(kTickTimerId, kTickPeriodMs);
    // The dialog opens over whatever the user was typing into. The keyboard
    // starts on "Cancel", which the template also makes the default button,
    // so a stray Enter or Space cancels instead of shutting the machine
    // down; an action button acts from the keyboard only once the user has
    // moved to it.
    SendMessageA(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDCANCEL)), TRUE);
    return false;  // the focus is set
}

void CAlarmDlg::OnTick() {
    if (!countdown_) return;
    const timer::AlarmCountdown::Step step = countdown_->Tick();
    if (step.textChanged) SetItemText(IDC_RINGING_TIME, countdown_->ringingText().c_str());
    if (!countdown_->ringing())
        SendItem(IDC_ALARM_BAR, PBM_SETPOS, static_cast<WPARAM>(countdown_->barPosition()));
    // A new start cuts off the sound of the second before.
    PlaySoundA(MAKEINTRESOURCEA(IDW_ALARM), fx::Instance(), SND_RESOURCE | SND_ASYNC);
    if (step.endWithOk) EndDialog(IDOK);
}

void CAlarmDlg::Choose(int action) {
    currentAction_ = action;
    EndDialog(IDOK);
}
