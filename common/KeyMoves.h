// The keys of the small companion windows (the battery meter, the timer):
// on key up, Enter centres the window, Escape minimises it and the arrows
// move it to the screen edges; key down of these keys is ignored; every
// other key gets the default handling.
#pragma once

namespace suite {

// Virtual-key codes of the keys the windows act on.
constexpr unsigned kKeyEnter = 0x0D;
constexpr unsigned kKeyEscape = 0x1B;
constexpr unsigned kKeyLeft = 0x25;
constexpr unsigned kKeyUp = 0x26;
constexpr unsigned kKeyRight = 0x27;
constexpr unsigned kKeyDown = 0x28;

struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct ScreenSize {
    int width = 0, height = 0;
};

enum class KeyAction {
    Default,   // not one of the window keys: default handling
    Ignore,    // one of the window keys, but the key went down
    Move,      // move the window's top-left corner to (x, y), keeping its size
    Minimise,
};

struct KeyResponse {
    KeyAction action = KeyAction::Default;
    int x = 0;
    int y = 0;
    bool operator==(const KeyResponse& o) const {
        return action == o.action && x == o.x && y == o.y;
    }
};

// Top-left corner that centres `window` on a screen of `screen` size.
void CentredPosition(const WindowRect& window, ScreenSize screen, int& x, int& y);

// What key `virtualKey` going down (keyUp false) or up does to a window at
// `window` on the primary screen of size `screen`.
KeyResponse RespondToKey(bool keyUp, unsigned virtualKey, const WindowRect& window,
                         ScreenSize screen);

}  // namespace suite
