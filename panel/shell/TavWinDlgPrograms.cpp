// Programs the panel starts and stops (the relay TavMsg, the companions
// TavBat, TavTimer and TavFn, the touch-screen calibration request) and the
// requests other programs send it: controller commands through the panel
// (0x408, answered with 0x409) and the WAN requests that arrive directly or
// through the relay (2024 on, 2026 off, answered with 2025 / 2027).
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/link/CommandCodes.h"
#include "panel/shell/TavWinDlg.h"

void CTavWinDlg::StartRelay() {
    if (!fx::FindTopWindow(suite::kTitleRelay)) StartProgram(suite::kFileRelay, nullptr, SW_HIDE);
}

void CTavWinDlg::StopRelay() {
    if (HWND relay = fx::FindTopWindow(suite::kTitleRelay)) PostMessageA(relay, WM_QUIT, 0, 0);
}

void CTavWinDlg::OnCompanionButton(const char* title, const char* file) {
    if (m_controls.SwitchCompanion(title, file)) OnOK();
}

// The controller answers the request with "@TC(1)", which starts the
// calibration program.
void CTavWinDlg::OnCalibrateButton() {
    const int answer = MessageBoxA(hwnd(), "Do you wish to\n\nCalibrate the Touch Screen ?",
                                   "Touch Screen Calibration",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES) m_protocol.SendCommand(ctrl::CMD_TOUCH_CALIBRATE, 1, 1);
}

LRESULT CTavWinDlg::OnPanelCommand(WPARAM sender, LPARAM code) {
    HWND senderWindow = reinterpret_cast<HWND>(sender);
    // "Full Speed" is taken only from the aging-test tool's own window.
    HWND agingTool = fx::FindTopWindow(suite::kTitleAgingTool);
    const bool fromAgingTool = agingTool != nullptr && senderWindow == agingTool;
    const uint32_t answer =
        m_controls.Commands().OnPanelCommand(static_cast<uint32_t>(code), fromAgingTool);
    if (senderWindow)
        fx::SendWithTimeLimit(senderWindow, WM_PANEL_REPLY, reinterpret_cast<WPARAM>(hwnd()),
                              static_cast<LPARAM>(answer), kAnswerTimeoutMs);
    return 0;
}

LRESULT CTavWinDlg::OnWanRequest(bool on, WPARAM requester) {
    m_controls.Radios().Wan().OnWanRequest(on);
    if (HWND answerTo = reinterpret_cast<HWND>(requester))
        fx::SendWithTimeLimit(answerTo, on ? WM_WAN_ON_DONE : WM_WAN_OFF_DONE, 0, 0, kAnswerTimeoutMs);
    return 0;
}

