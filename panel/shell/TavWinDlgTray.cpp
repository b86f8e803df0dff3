// The notification-area icon: a left click shows or hides the panel, a right
// click opens the menu with "Show", "Cancel" and "Exit".
#include "common/SuiteWindows.h"
#include "panel/shell/TavWinDlg.h"
#include "res/resource.h"

void CTavWinDlg::AddTrayIcon() { m_tray.Add(hwnd(), m_hIcon, WM_TRAY_NOTIFY); }

LRESULT CTavWinDlg::OnTrayNotify(WPARAM, LPARAM l) {
    switch (static_cast<UINT>(l)) {
    case WM_LBUTTONDOWN:
        ShowPanel(m_shown ? SW_HIDE : SW_SHOW);
        break;
    case WM_RBUTTONDOWN:
        switch (m_tray.TrackMenu(hwnd())) {
        case ID_MENU_SHOW:
            ShowPanel(SW_SHOW);
            break;
        case ID_MENU_EXIT:
            TearDown("ID_MENU_EXIT");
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
