// Other programs' windows: found by title, sent to with a time limit. Apart
// from the dialog start-up, so that a program without dialogs (a console
// program) links these alone.
#include "framework/Application.h"

namespace fx {

HWND FindTopWindow(const char* title) { return FindWindowA(nullptr, title); }

void SendWithTimeLimit(HWND target, UINT message, WPARAM w, LPARAM l, UINT ms) {
    SendForAnswer(target, message, w, l, ms);
}

std::optional<LRESULT> SendForAnswer(HWND target, UINT message, WPARAM w, LPARAM l, UINT ms) {
    if (!IsWindow(target)) return std::nullopt;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(target, message, w, l, SMTO_NORMAL | SMTO_ABORTIFHUNG, ms, &answer))
        return std::nullopt;
    return static_cast<LRESULT>(answer);
}

}  // namespace fx
