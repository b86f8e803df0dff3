// The panel's notification-area icon and its right-click menu: the
// version-2 notification record (488 bytes in the 32-bit build), its menu,
// and the flag that says the icon was added.
#pragma once
#include <windows.h>

#include <shellapi.h>

#include "framework/Handle.h"
#include "panel/res/resource.h"

class CTrayIcon {
public:
    static constexpr UINT kIconId = IDR_MAINFRAME;
    static constexpr UINT kRecordSize = NOTIFYICONDATAA_V2_SIZE;

    CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // The id of the registered "TaskbarCreated" message.
    static UINT TaskbarCreatedMessage();

    // Fills the record (owner window, icon id, callback message, tip
    // "TavWin"); on the first call also loads the menu and adds the icon.
    void Add(HWND owner, HICON icon, UINT callbackMessage);
    // Adds the icon again with the record kept (the taskbar restarted).
    void AddAgain();
    // Deletes the icon and destroys the menu.
    void Remove();
    bool added() const { return m_added; }

    // Shows the menu at the cursor with the owner in the foreground and
    // returns the chosen command (0: none).
    UINT TrackMenu(HWND owner);

    const NOTIFYICONDATAA& record() const { return m_record; }

private:
    NOTIFYICONDATAA m_record;
    fx::MenuHandle m_menu;
    bool m_added = false;
};
