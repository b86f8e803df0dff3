// The notification-area icon: a left click shows or hides the panel, a right
// click opens the menu with "Show", "On battery…", "Cancel" and "Exit".
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"

// A shared icon of the module: the system frees it.
void CTavWinDlg::AddTrayIcon() {
    m_tray.Add(hwnd(), LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME)), WM_TRAY_NOTIFY);
}

LRESULT CTavWinDlg::OnTrayNotify(LPARAM event) {
    switch (static_cast<UINT>(event)) {
    case WM_LBUTTONDOWN:
        ShowPanel(m_shown ? SW_HIDE : SW_SHOW);
        break;
    case WM_RBUTTONDOWN:
        switch (m_tray.TrackMenu(hwnd())) {
        case ID_MENU_SHOW:
            ShowPanel(SW_SHOW);
            break;
        case ID_MENU_ON_BATTERY:
            OnBatteryProfileMenu();
            break;
        case ID_MENU_EXIT:
            TearDown();
            ExitProcess(1);
            break;
        default:  // "Cancel", or clicked outside the menu
            break;
        }
        break;
    default:
        break;
    }
    return 0;
}

// The taskbar restarted and every old icon is gone.
LRESULT CTavWinDlg::OnTaskbarCreated() {
    if (!m_exiting) m_tray.AddAgain();
    return 1;
}
