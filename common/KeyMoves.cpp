#include "common/KeyMoves.h"

namespace suite {

void CentredPosition(const WindowRect& window, ScreenSize screen, int& x, int& y) {
    x = (screen.width - window.width()) / 2;
    y = (screen.height - window.height()) / 2;
}

static bool IsWindowKey(unsigned key) {
    switch (key) {
    case kKeyEnter:
    case kKeyEscape:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
        return true;
    default:
        return false;
    }
}

KeyResponse RespondToKey(bool keyUp, unsigned virtualKey, const WindowRect& window,
                         ScreenSize screen) {
    KeyResponse r;
    if (!IsWindowKey(virtualKey)) return r;
    if (!keyUp) {
        r.action = KeyAction::Ignore;
        return r;
    }
    r.action = KeyAction::Move;
    r.x = window.left;
    r.y = window.top;
    switch (virtualKey) {
    case kKeyEnter:
        CentredPosition(window, screen, r.x, r.y);
        break;
    case kKeyEscape:
        r = KeyResponse{KeyAction::Minimise, 0, 0};
        break;
    case kKeyLeft:
        r.x = 0;
        break;
    case kKeyUp:
        r.y = 0;
        break;
    case kKeyRight:
        r.x = screen.width - window.width();
        break;
    case kKeyDown:
        r.y = screen.height - window.height();
        break;
    default:
        break;
    }
    return r;
}

}  // namespace suite
