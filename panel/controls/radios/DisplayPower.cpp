/*
 * Switches the display off through a system command, returning only after the window procedure has
 * handled it.
 */
#include "panel/controls/radios/DisplayPower.h"

namespace panel {

namespace {
constexpr LPARAM kMonitorOff = 2;
}

void TurnDisplayOff(HWND panel) { SendMessageA(panel, WM_SYSCOMMAND, SC_MONITORPOWER, kMonitorOff); }

}  // namespace panel
