// The system's answers about the primary display, behind an interface: the
// panel's implementation asks user32 (EnumDisplaySettingsA,
// ChangeDisplaySettingsA, system metrics); unit tests feed screens,
// orientations and accepted modes.
#pragma once

#include "panel/controls/display/DisplayModeTable.h"

namespace panel {

class DisplaySystem {
public:
    virtual ~DisplaySystem() = default;
    // The display-orientation field of the primary display's current
    // settings (the system's DMDO_* value); false when the query fails.
    virtual bool QueryOrientation(int& orientation) = 0;
    // The screen size in pixels now.
    virtual ScreenMode ScreenSize() = 0;
    // Asks whether width x height could be set (test only, nothing changes);
    // returns the system's answer, 0 when it could.
    virtual long TestMode(int width, int height) = 0;
    // Switches to width x height, also the colour depth when bitsPerPixel is
    // not 0, and records it as the new default mode for every user.
    virtual void SetMode(int width, int height, int bitsPerPixel) = 0;
};

}  // namespace panel
