// Programs the panel starts and stops: the relay TavMsg, the companions
// TavBat, TavTimer and TavFn, programs of the hot keys, the user programs of
// TavFn.dat, and the touch-screen calibration request.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"
#include "res/resource.h"

void CTavWinDlg::StartRelay() {
    if (!fx::FindTopWindow(suite::kTitleRelay)) fx::ShellStart(suite::kFileRelay, SW_HIDE);
}

void CTavWinDlg::StopRelay() {
    if (HWND relay = fx::FindTopWindow(suite::kTitleRelay)) PostMessageA(relay, WM_QUIT, 0, 0);
}

void CTavWinDlg::StartProgram(const char* file) { fx::ShellStart(file, SW_SHOWNORMAL); }

void CTavWinDlg::ToggleCompanion(const char* title, const char* file) {
    if (HWND running = fx::FindTopWindow(title)) {
        PostMessageA(running, WM_QUIT, 0, 0);
        return;
    }
    fx::ShellStart(file, SW_SHOWNORMAL);
}

void CTavWinDlg::OnCompanionButton(const char* title, const char* file) {
    const bool running = fx::FindTopWindow(title) != nullptr;
    ToggleCompanion(title, file);
    if (!running) OnOK();
}

void CTavWinDlg::LoadUserProgramTable() {
    suite::LoadUserProgramFile(suite::kUserProgramFileName, m_userPrograms);
}

void CTavWinDlg::RunUserProgram(int slot) {
    if (slot < 0 || slot >= suite::kUserProgramSlots) return;
    const std::string& file = m_userPrograms.slots[static_cast<size_t>(slot)].filename;
    if (!file.empty()) fx::ShellStart(file.c_str(), SW_SHOWNORMAL);
}

// The controller answers the request with "@TC(1)", which starts the
// calibration program.
void CTavWinDlg::OnCalibrateButton() {
    const int answer = MessageBoxA(hwnd(), "Do you wish to\n\nCalibrate the Touch Screen ?",
                                   "Touch Screen Calibration",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES) SendCommand(ctrl::CMD_TOUCH_CALIBRATE, 1, 1);
}

// Any program may own a window of that title: one that hangs is given up on.
void CTavWinDlg::NotifyAgingTool(uint32_t code) {
    if (HWND aging = fx::FindTopWindow(suite::kTitleAgingTool))
        SendToNamedWindow(aging, WM_PANEL_REPLY, reinterpret_cast<WPARAM>(hwnd()), static_cast<LPARAM>(code));
}
