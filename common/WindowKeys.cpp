#include "common/WindowKeys.h"

#include "common/KeyMoves.h"

namespace suite {

bool ForwardKeyToWindow(HWND wnd, const MSG& msg) {
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || !wnd) return false;
    SendMessageA(wnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

bool MoveWindowForKey(HWND wnd, bool keyUp, WPARAM key) {
    RECT r{};
    GetWindowRect(wnd, &r);
    const WindowRect window{r.left, r.top, r.right, r.bottom};
    const ScreenSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const KeyResponse response = RespondToKey(keyUp, static_cast<unsigned>(key), window, screen);
    switch (response.action) {
    case KeyAction::Default:
        return false;
    case KeyAction::Ignore:
        break;
    case KeyAction::Move:
        MoveWindow(wnd, response.x, response.y, window.width(), window.height(), TRUE);
        break;
    case KeyAction::Minimise:
        ShowWindow(wnd, SW_MINIMIZE);
        break;
    }
    return true;
}

}  // namespace suite
