// The machine's power source from the system's power status: the Win32 side
// of the battery profile's seam.
#pragma once
#include "panel/profile/BatterySwitch.h"

namespace panel {

// GetSystemPowerStatus: AC line 0 battery, 1 mains, anything else (255
// "unknown", or a failed call) unknown.
class WinPowerStatus : public PowerStatusSource {
public:
    PowerSource Read() override;
};

}  // namespace panel
