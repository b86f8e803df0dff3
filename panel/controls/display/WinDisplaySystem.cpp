/*
 * Implements DisplaySystem with user32 calls, each working on fresh data, so no state is kept
 * between them. TestMode and SetMode describe the size in the same way and differ in the flags
 * that decide whether the display really changes.
 */
#include "panel/controls/display/WinDisplaySystem.h"

#include <windows.h>

namespace {
DEVMODEA EmptyMode() {
    DEVMODEA mode;
    ZeroMemory(&mode, sizeof mode);
    // user32 reads dmSize to learn which version of the structure it was given, so it must be set
    // before any call.
    mode.dmSize = sizeof mode;
    return mode;
}
}  // namespace

bool WinDisplaySystem::QueryOrientation(int& orientation) {
    DEVMODEA mode = EmptyMode();
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return false;
    orientation = static_cast<int>(mode.dmDisplayOrientation);
    return true;
}

panel::ScreenMode WinDisplaySystem::ScreenSize() {
    return panel::ScreenMode{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

long WinDisplaySystem::TestMode(int width, int height) {
    DEVMODEA mode = EmptyMode();
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    return ChangeDisplaySettingsA(&mode, CDS_TEST);
}

void WinDisplaySystem::SetMode(int width, int height, int bitsPerPixel) {
    DEVMODEA mode = EmptyMode();
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    if (bitsPerPixel != 0) {
        // Only members named in dmFields are taken into account; without this flag the current
        // colour depth is kept.
        mode.dmFields |= DM_BITSPERPEL;
        mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    }
    ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY | CDS_GLOBAL);
}
