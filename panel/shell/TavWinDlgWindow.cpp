// The main window as the controls and the protocol see it: control items by
// id, timers by id, other programs' windows, the link label.
#include <windows.h>

#include <commctrl.h>

#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/controls/radios/DisplayPower.h"
#include "panel/shell/TavWinDlg.h"

void CTavWinDlg::SetItemText(int id, const std::string& text) {
    fx::Dialog::SetItemText(id, text.c_str());
}

// Without the fx::Dialog qualifier this method would call itself without end; IsItemChecked,
// EnableItem and ShowItem need theirs too.
void CTavWinDlg::CheckItem(int id, bool checked) { fx::Dialog::CheckItem(id, checked); }

bool CTavWinDlg::IsItemChecked(int id) const { return fx::Dialog::IsItemChecked(id); }

void CTavWinDlg::EnableItem(int id, bool enabled) { fx::Dialog::EnableItem(id, enabled); }

void CTavWinDlg::ShowItem(int id, bool shown) { fx::Dialog::ShowItem(id, shown); }

// With nothing selected the box answers CB_ERR, so the result is -1 and must be checked before it
// serves as an index.
int CTavWinDlg::ListSelection(int id) const {
    return static_cast<int>(SendItem(id, CB_GETCURSEL));
}

// Entries count from 0, and -1 clears the selection. The box sends no CBN_SELCHANGE for a
// selection set this way.
void CTavWinDlg::SelectListEntry(int id, int index) {
    SendItem(id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void CTavWinDlg::ResetList(int id) { SendItem(id, CB_RESETCONTENT); }

void CTavWinDlg::AddListEntry(int id, const std::string& text) {
    SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// MAKELPARAM keeps the low 16 bits of each bound: a maximum of 70000 would arrive as 4464.
void CTavWinDlg::SetSliderRange(int id, int minimum, int maximum) {
    SendItem(id, TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
}

void CTavWinDlg::SetSliderTick(int id, int position) {
    SendItem(id, TBM_SETTIC, 0, static_cast<LPARAM>(position));
}

int CTavWinDlg::SliderPosition(int id) const { return static_cast<int>(SendItem(id, TBM_GETPOS)); }

// The slider moves a position outside its range to the nearest end, so SetSliderRange has to come
// first.
void CTavWinDlg::SetSliderPosition(int id, int position) {
    SendItem(id, TBM_SETPOS, TRUE, static_cast<LPARAM>(position));
}

void CTavWinDlg::StartTimer(int id, unsigned periodMs) {
    fx::Dialog::StartTimer(static_cast<UINT_PTR>(id), periodMs);
}

void CTavWinDlg::StopTimer(int id) { fx::Dialog::StopTimer(static_cast<UINT_PTR>(id)); }

bool CTavWinDlg::TimerRunning(int id) const {
    return fx::Dialog::TimerRunning(static_cast<UINT_PTR>(id));
}

bool CTavWinDlg::WindowExists(const char* title) const { return fx::FindTopWindow(title) != nullptr; }

// Posted and not sent, so the panel does not wait for the target.
void CTavWinDlg::PostToWindow(const char* title, unsigned message) {
    if (HWND target = fx::FindTopWindow(title)) PostMessageA(target, message, 0, 0);
}

void CTavWinDlg::StartProgram(const char* file, const char* parameters, int showCommand) {
    const std::string path = panel::ProgramStartPath(file, m_programFolder, m_systemLocations);
    if (path.empty()) return;
    ShellExecuteA(nullptr, nullptr, path.c_str(), parameters, nullptr, showCommand);
}

void CTavWinDlg::StartUserProgram(const char* file) { fx::ShellStart(file, SW_SHOWNORMAL); }

// Any program may own a window of that title: one that hangs is given up on.
void CTavWinDlg::NotifyAgingTool(uint32_t code) {
    if (HWND aging = fx::FindTopWindow(suite::kTitleAgingTool))
        fx::SendWithTimeLimit(aging, WM_PANEL_REPLY, reinterpret_cast<WPARAM>(hwnd()),
                              static_cast<LPARAM>(code), kAnswerTimeoutMs);
}

// Goes by m_shown alone, as a left click on the tray icon does, whereas IsPanelShown also asks
// whether the window is minimised.
void CTavWinDlg::TogglePanel() { ShowPanel(m_shown ? SW_HIDE : SW_SHOW); }

void CTavWinDlg::TurnDisplayOff() { panel::TurnDisplayOff(hwnd()); }

void CTavWinDlg::ShowError(const char* text) {
    // A box inside a request would hold its asker past its time limit
    // although the change was made: it waits until the answer has gone.
    if (m_inRequest) {
        // The list keeps its own copy, since the caller's text need not outlive this call.
        // OnCopyData posts kShowHeldErrors, and ShowHeldErrors then brings each text back here.
        m_heldErrors.emplace_back(text);
        return;
    }
    // The box runs its own message loop, so timers and requests may be handled before this call
    // returns.
    MessageBoxA(hwnd(), text, suite::kTitlePanel, MB_OK);
}

void CTavWinDlg::SetLinkLabel(const char* text) { fx::Dialog::SetItemText(IDC_LINK_LABEL, text); }

void CTavWinDlg::EnableLinkLabel(bool enabled) { fx::Dialog::EnableItem(IDC_LINK_LABEL, enabled); }

void CTavWinDlg::SetProductText(const char* text) { fx::Dialog::SetItemText(IDC_PRODUCT_TEXT, text); }
