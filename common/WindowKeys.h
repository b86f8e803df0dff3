// The key moves of common/KeyMoves.h carried out on a window: every key-down
// and key-up reaches the window itself, and the window keys move, centre or
// minimise it on the primary screen.
#pragma once
#include <windows.h>

namespace suite {

// Sends a key-down or key-up of any of the window's controls to the window
// itself. True when `msg` was such a key message (it then goes no further).
bool ForwardKeyToWindow(HWND wnd, const MSG& msg);

// Carries out key `key` going down (keyUp false) or up on `wnd`. False when
// the key is not a window key and wants the default handling.
bool MoveWindowForKey(HWND wnd, bool keyUp, WPARAM key);

}  // namespace suite
