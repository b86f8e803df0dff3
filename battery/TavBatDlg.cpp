#include "battery/TavBatDlg.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "battery/BatteryReading.h"
#include "common/WindowKeys.h"
#include "framework/Application.h"
#include "res/resource.h"

namespace {

COLORREF ToColorRef(const battery::BarColour& c) { return RGB(c.red, c.green, c.blue); }

}  // namespace

CTavBatDlg::CTavBatDlg(battery::PowerStatusSource& power) : fx::Dialog(IDD), power_(power) {
    OnTimer(kUpdateTimerId, [this] { ReadBatteryStatus(); });
    OnMessage(WM_KEYDOWN, [this](WPARAM key, LPARAM) { return OnKey(false, key); });
    OnMessage(WM_KEYUP, [this](WPARAM key, LPARAM) { return OnKey(true, key); });
    CenterWhenShown();
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
        StopTimer(kUpdateTimerId);
        return fx::Handled::Default();
    });
}

bool CTavBatDlg::OnInitDialog() {
    // A system-modal dialog is topmost on Windows; not every window manager
    // derives that from the template, so say it outright.
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);

    textFont_.reset(CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "Arial"));
    SendItem(IDC_PERCENT, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.get()), FALSE);
    SendItem(IDC_TIME_LEFT, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.get()), FALSE);

    sourceIcons_[battery::kSourceBattery] =
        LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_ON_BATTERY));
    sourceIcons_[battery::kSourceMains] = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDI_ON_MAINS));
    // A themed bar ignores its colours; this one is drawn plain.
    SetWindowTheme(Item(IDC_CHARGE_BAR), L" ", L" ");
    SendItem(IDC_CHARGE_BAR, PBM_SETBKCOLOR, 0, ToColorRef(battery::kBarBackground));
    SetBarColour(battery::kBarCyan);

    ShowSourceIcon(display_.shownSource());

    SendItem(IDC_CHARGE_BAR, PBM_SETRANGE32, battery::kBarMin, battery::kBarMax);
    SendItem(IDC_CHARGE_BAR, PBM_SETPOS, static_cast<WPARAM>(display_.barPosition()));
    const int position = static_cast<int>(SendItem(IDC_CHARGE_BAR, PBM_GETPOS));
    SetItemText(IDC_PERCENT, battery::FormatPercent(position).c_str());

    SetItemText(IDC_TIME_LEFT, battery::FormatMinutes(-1).c_str());

    ReadBatteryStatus();
    StartTimer(kUpdateTimerId, kUpdatePeriodMs);
    return true;
}

// A failed query or an ignored status leaves the display as it is.
void CTavBatDlg::ReadBatteryStatus() {
    if (const auto reading = battery::ReadBatteryStatus(power_))
        UpdateBatteryDisplay(reading->source, reading->percent, reading->minutes);
}

void CTavBatDlg::UpdateBatteryDisplay(int source, int percent, int minutes) {
    const battery::DisplayChanges c = display_.Update(source, percent, minutes);
    if (c.sourceChanged) {
        ShowSourceIcon(c.source);
        SetBarColour(c.barColour);
    }
    if (c.percentChanged) {
        SendItem(IDC_CHARGE_BAR, PBM_SETPOS, static_cast<WPARAM>(c.barPosition));
        const int position = static_cast<int>(SendItem(IDC_CHARGE_BAR, PBM_GETPOS));
        SetItemText(IDC_PERCENT, battery::FormatPercent(position).c_str());
    }
    if (c.minutesChanged) SetItemText(IDC_TIME_LEFT, c.timeText.c_str());
}

void CTavBatDlg::ShowSourceIcon(int source) {
    const HICON icon = sourceIcons_[source == battery::kSourceBattery ? battery::kSourceBattery
                                                                      : battery::kSourceMains];
    SendItem(IDC_SOURCE_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon));
}

void CTavBatDlg::SetBarColour(const battery::BarColour& colour) {
    SendItem(IDC_CHARGE_BAR, PBM_SETBARCOLOR, 0, ToColorRef(colour));
}

bool CTavBatDlg::PreTranslateMessage(MSG& msg) { return suite::ForwardKeyToWindow(hwnd(), msg); }

fx::Handled CTavBatDlg::OnKey(bool keyUp, WPARAM key) {
    return suite::MoveWindowForKey(hwnd(), keyUp, key) ? fx::Handled{} : fx::Handled::Default();
}
