/*
 * Puts the panel's icon in the notification area and runs its menu. Add fills the one record that
 * AddAgain and Remove later hand to the shell, so it has to run before them. It also loads the
 * menu, without which TrackMenu returns 0.
 */
#include "panel/shell/TrayIcon.h"

#include <cstring>

#include "framework/Application.h"

namespace {
constexpr int kTrayMenuId = 129;
constexpr char kTip[] = "TavWin";
}  // namespace

#ifdef _WIN64
static_assert(NOTIFYICONDATAA_V2_SIZE == 504, "the 64-bit version-2 notification record is 504 bytes");
#else
static_assert(NOTIFYICONDATAA_V2_SIZE == 488, "the version-2 notification record is 488 bytes");
#endif

// The registered message's id, kept for the life of the process.
static UINT g_uTaskbarCreated = 0;

CTrayIcon::CTrayIcon() { std::memset(&m_record, 0, sizeof m_record); }

CTrayIcon::~CTrayIcon() {
    if (m_menu) DestroyMenu(m_menu);
}

// Windows gives the same id for the same string throughout a session, so repeated calls agree.
UINT CTrayIcon::TaskbarCreatedMessage() {
    g_uTaskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    return g_uTaskbarCreated;
}

void CTrayIcon::Add(HWND owner, HICON icon, UINT callbackMessage) {
    TaskbarCreatedMessage();
    std::memset(&m_record, 0, sizeof m_record);
    m_record.cbSize = kRecordSize;
    m_record.hWnd = owner;
    m_record.uID = kIconId;
    m_record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_record.uCallbackMessage = callbackMessage;
    m_record.hIcon = icon;
    // sizeof counts the closing zero, so 7 bytes are copied for "TavWin".
    std::memcpy(m_record.szTip, kTip, sizeof kTip);
    if (!m_added) {
        m_menu = LoadMenuA(fx::Instance(), MAKEINTRESOURCEA(kTrayMenuId));
        Shell_NotifyIconA(NIM_ADD, &m_record);
        m_added = true;  // also when the shell refused: the flag says "tried"
    }
}

void CTrayIcon::AddAgain() {
    Shell_NotifyIconA(NIM_ADD, &m_record);
    m_added = true;
}

void CTrayIcon::Remove() {
    Shell_NotifyIconA(NIM_DELETE, &m_record);
    if (m_menu) DestroyMenu(m_menu);
    m_menu = nullptr;
}

UINT CTrayIcon::TrackMenu(HWND owner) {
    HMENU popup = m_menu ? GetSubMenu(m_menu, 0) : nullptr;
    if (!popup) return 0;
    POINT at{};
    GetCursorPos(&at);
    // Windows closes a notification-area menu on a click outside it only if the owner is the
    // foreground window.
    SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    SetForegroundWindow(owner);
    return chosen;
}
