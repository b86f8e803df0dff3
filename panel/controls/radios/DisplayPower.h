// Switching the display off (hot key 37 "%", ctrl::PanelActions::TurnDisplayOff).
#pragma once
#include <windows.h>

namespace panel {

// Sends the panel window WM_SYSCOMMAND SC_MONITORPOWER with 2 (display off).
void TurnDisplayOff(HWND panel);

}  // namespace panel
