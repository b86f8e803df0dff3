#include "timer/TavTimerDlg.h"

#include "common/WindowKeys.h"
#include "framework/Application.h"
#include "res/resource.h"
#include "timer/AlarmDlg.h"

namespace {

fx::Font CreateBoldArial(int height) {
    return fx::Font(CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "Arial"));
}

}  // namespace

CTavTimerDlg::CTavTimerDlg(timer::Clock& clock, timer::FileSystem& files, PowerSystem& power)
    : fx::Dialog(IDD),
      clock_(clock),
      m_powerActions(power),
      session_(clock, files, [this](const char* text) { ShowSaveError(text); }),
      alarm_(session_, m_powerActions) {
    session_.OnFileRead([this] { ShowSettings(); });
    OnTimer(kTickTimerId, [this] { OnTick(); });
    OnMessage(WM_SHOW_ALARM, [this](WPARAM w, LPARAM l) {
        return fx::Handled::With(m_fnShowAlarmMsg(w, l));
    });
    OnMessage(WM_POWERBROADCAST, [this](WPARAM event, LPARAM) { return OnPowerBroadcast(event); });
    OnMessage(WM_KEYDOWN, [this](WPARAM key, LPARAM) {
        return suite::MoveWindowForKey(hwnd(), false, key) ? fx::Handled{} : fx::Handled::Default();
    });
    OnMessage(WM_KEYUP, [this](WPARAM key, LPARAM) {
        return suite::MoveWindowForKey(hwnd(), true, key) ? fx::Handled{} : fx::Handled::Default();
    });
    CenterWhenShown();
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
        StopTimer(kTickTimerId);
        session_.FinalSave();
        return fx::Handled::Default();
    });
    // wParam FALSE: another program cancelled the logoff or shutdown, and the
    // clock goes on.
    OnMessage(WM_ENDSESSION, [this](WPARAM w, LPARAM) {
        if (w) session_.FinalSave();
        return fx::Handled::Default();
    });

    OnCommand(IDC_STOPWATCH_RESET, [this] {
        SetItemText(IDC_STOPWATCH, session_.ResetStopwatch().c_str());
    }, BN_CLICKED);
    OnCommand(IDC_ALARM_TIMER, [this] { OnAlarmTimerClicked(); }, BN_CLICKED);
    OnCommand(IDC_HOURS, [this] { OnPeriodChosen(); }, CBN_SELENDOK);
    OnCommand(IDC_MINUTES, [this] { OnPeriodChosen(); }, CBN_SELENDOK);
    OnCommand(IDC_ACTION, [this] {
        session_.SelectAction(static_cast<int>(SendItem(IDC_ACTION, CB_GETCURSEL)));
    }, CBN_SELENDOK);
    OnCommand(IDC_COUNTDOWN_RESET, [this] {
        session_.ResetCountdown();
        ShowCountdown();
    }, BN_CLICKED);
}

bool CTavTimerDlg::OnInitDialog() {
    // A system-modal dialog is topmost on Windows; not every window manager
    // derives that from the template, so say it outright.
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);

    stopwatchFont_ = CreateBoldArial(20);
    countdownFont_ = CreateBoldArial(24);
    SendItem(IDC_STOPWATCH, WM_SETFONT, reinterpret_cast<WPARAM>(stopwatchFont_.get()), FALSE);
    SendItem(IDC_COUNTDOWN, WM_SETFONT, reinterpret_cast<WPARAM>(countdownFont_.get()), FALSE);

    alarmIcons_[0] = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_ALARM_OFF));
    alarmIcons_[1] = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_ALARM_ON));

    session_.LoadState();
    StartTimer(kTickTimerId, kTickPeriodMs);

    FillLists();
    ShowSettings();
    return true;
}

void CTavTimerDlg::ShowSettings() {
    SendItem(IDC_ACTION, CB_SETCURSEL, static_cast<WPARAM>(session_.actionIndex()));
    const timer::PeriodPositions period = session_.periodPositions();
    SendItem(IDC_HOURS, CB_SETCURSEL, static_cast<WPARAM>(period.hours));
    SendItem(IDC_MINUTES, CB_SETCURSEL, static_cast<WPARAM>(period.minutes));
    ShowAlarmState();
    ShowCountdown();
}

void CTavTimerDlg::FillLists() {
    for (int i = 0; i < timer::kHourEntries; ++i)
        SendItem(IDC_HOURS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(timer::HourEntry(i).c_str()));
    for (int i = 0; i < timer::kMinuteEntries; ++i)
        SendItem(IDC_MINUTES, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(timer::MinuteEntry(i).c_str()));
    for (const char* name : timer::kActionNames)
        SendItem(IDC_ACTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

void CTavTimerDlg::OnTick() {
    const timer::TickResult r = session_.Tick();
    if (r.clockRefreshed) SetItemText(IDC_CLOCK, r.clockText.c_str());
    if (r.stopwatchShown) SetItemText(IDC_STOPWATCH, r.stopwatchText.c_str());
    if (r.countdownShown) SetItemText(IDC_COUNTDOWN, r.countdownText.c_str());
    if (r.alarmDue) {
        deliveringAlarm_ = true;
        SendMessageA(hwnd(), WM_SHOW_ALARM, 0, timer::kAlarmKindCountdown);
        deliveringAlarm_ = false;
    }
}

// The dialog's modal loop keeps serving this window's tick, so the clock and
// the stopwatch go on while the alarm is shown.
LRESULT CTavTimerDlg::m_fnShowAlarmMsg(WPARAM, LPARAM kind) {
    if (!deliveringAlarm_) return 0;
    const int selection = static_cast<int>(SendItem(IDC_ACTION, CB_GETCURSEL));
    alarm_.OnAlarmMessage(static_cast<int>(kind), selection, [this] {
        CAlarmDlg dialog(clock_, alarm_.currentAction());
        const INT_PTR result = dialog.DoModal(hwnd());
        return !dialog.EndedByQuit() && result == IDOK;
    });
    return 0;
}

// Always TRUE: a suspend request is never refused.
fx::Handled CTavTimerDlg::OnPowerBroadcast(WPARAM event) {
    switch (event) {
    case PBT_APMQUERYSUSPEND:
    case PBT_APMSUSPEND:
        session_.SuspendSave();
        break;
    case PBT_APMQUERYSUSPENDFAILED:
        session_.SuspendRefused();
        break;
    case PBT_APMRESUMESUSPEND:
    case PBT_APMRESUMEAUTOMATIC:
        session_.ResumeLoad();
        break;
    default:
        break;
    }
    return fx::Handled::With(TRUE);
}

// The button does not check itself; the session's state is the truth.
void CTavTimerDlg::OnAlarmTimerClicked() {
    session_.ToggleAlarm();
    ShowAlarmState();
}

void CTavTimerDlg::OnPeriodChosen() {
    const timer::PeriodPositions p =
        session_.SelectPeriod(static_cast<int>(SendItem(IDC_HOURS, CB_GETCURSEL)),
                              static_cast<int>(SendItem(IDC_MINUTES, CB_GETCURSEL)));
    SendItem(IDC_HOURS, CB_SETCURSEL, static_cast<WPARAM>(p.hours));
    SendItem(IDC_MINUTES, CB_SETCURSEL, static_cast<WPARAM>(p.minutes));
}

void CTavTimerDlg::ShowAlarmState() {
    const bool armed = session_.alarmChecked();
    CheckItem(IDC_ALARM_TIMER, armed);
    SendItem(IDC_ALARM_TIMER, BM_SETIMAGE, IMAGE_ICON,
             reinterpret_cast<LPARAM>(alarmIcons_[armed ? 1 : 0]));
}

void CTavTimerDlg::ShowCountdown() { SetItemText(IDC_COUNTDOWN, session_.countdownText().c_str()); }

bool CTavTimerDlg::PreTranslateMessage(MSG& msg) { return suite::ForwardKeyToWindow(hwnd(), msg); }

void CTavTimerDlg::ShowSaveError(const char* text) const {
    MessageBoxA(hwnd(), text, "TavTimer", MB_OK | MB_ICONEXCLAMATION);
}
