// What the TavFn tests share: its control ids, reading and setting its
// controls from outside, clicking its buttons, and the setting dialog.
#pragma once
#include <windows.h>

#include <string>

#include "Harness.h"

namespace fnkeys_test {

constexpr int kSlotButton = 1000;   // + 2 x slot
constexpr int kSlotLabel = 1001;    // + 2 x slot
constexpr int kFilenameEdit = 1002;
constexpr int kProcessEdit = 1003;
constexpr int kOpenButton = 1004;
constexpr int kTestButton = 1005;
constexpr int kTitleEdit = 1006;
constexpr int kKeyIcon = 1007;
constexpr char kSettingTitle[] = "User Program Setting";

// WM_GETTEXT, which is marshalled across processes.
inline std::string TextOf(HWND wnd) {
    char text[2048] = {};
    SendMessageA(wnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

inline void SetItemText(HWND dialog, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A click as the button sends it, posted so a dialog it opens does not
// block the test.
inline void Click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The setting dialog of process `pid`, opened by the button of `slot`.
inline HWND OpenSetting(HWND main, DWORD pid, int slot) {
    Click(main, kSlotButton + 2 * slot);
    return harness::WaitForProcessWindow(pid, kSettingTitle, 5000);
}

inline void FillSetting(HWND setting, const std::string& filename, const std::string& process,
                        const std::string& title) {
    SetItemText(setting, kFilenameEdit, filename);
    SetItemText(setting, kProcessEdit, process);
    SetItemText(setting, kTitleEdit, title);
}

// Ends the setting dialog with OK or Cancel and waits until it is gone.
inline bool CloseSetting(HWND setting, int button) {
    Click(setting, button);
    return harness::WaitFor([&] { return !IsWindow(setting); }, 5000);
}

// Fifteen lines, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> fields) {
    std::string text;
    size_t n = 0;
    for (const std::string& f : fields) {
        text += f + "\r\n";
        ++n;
    }
    for (; n < 15; ++n) text += "\r\n";
    return text;
}

}  // namespace fnkeys_test
