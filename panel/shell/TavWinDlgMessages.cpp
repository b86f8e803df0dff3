// Requests from other programs: controller commands sent through the panel
// (0x408, answered with 0x409) and the WAN requests that arrive directly or
// through the relay (2024 on, 2026 off, answered with 2025 / 2027).
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"

namespace {
// How long an answer may wait for the window it goes to.
constexpr UINT kAnswerTimeoutMs = 2000;
}  // namespace

LRESULT CTavWinDlg::OnPanelCommand(WPARAM sender, LPARAM code) {
    HWND senderWindow = reinterpret_cast<HWND>(sender);
    // "Full Speed" is taken only from the aging-test tool's own window.
    HWND agingTool = fx::FindTopWindow(suite::kTitleAgingTool);
    const bool fromAgingTool = agingTool != nullptr && senderWindow == agingTool;
    const uint32_t answer =
        m_panelCommands.OnPanelCommand(static_cast<uint32_t>(code), fromAgingTool);
    if (senderWindow)
        SendToNamedWindow(senderWindow, WM_PANEL_REPLY, reinterpret_cast<WPARAM>(hwnd()),
                          static_cast<LPARAM>(answer));
    return 0;
}

LRESULT CTavWinDlg::OnWanRequest(bool on, WPARAM requester) {
    m_radios.Wan().OnWanRequest(on);
    if (HWND answerTo = reinterpret_cast<HWND>(requester))
        SendToNamedWindow(answerTo, on ? WM_WAN_ON_DONE : WM_WAN_OFF_DONE, 0, 0);
    return 0;
}

// The window comes from the message itself, so it may be anything: a window
// that is gone is skipped, and one that hangs cannot stop the panel.
void CTavWinDlg::SendToNamedWindow(HWND target, UINT message, WPARAM w, LPARAM l) {
    if (!IsWindow(target)) return;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(target, message, w, l, SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                        &result);
}
