// The machine's power source from the system's power status, and the move
// that puts a new data file in the old one's place: the Win32 sides of the
// battery profile's seams.
#pragma once
#include "panel/profile/BatterySwitch.h"

namespace panel {

// GetSystemPowerStatus: AC line 0 battery, 1 mains, anything else (255
// "unknown", or a failed call) unknown.
class WinPowerStatus : public PowerStatusSource {
public:
    PowerSource Read() override;
};

// MoveFileExA replacing the target, back only once the move is on the disk.
class WinFileMover : public FileMover {
public:
    bool MoveOver(const char* from, const char* to) override;
};

}  // namespace panel
