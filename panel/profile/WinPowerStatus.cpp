/*
 * Asks Windows for the AC line status at each call and maps it to a PowerSource, keeping nothing
 * between calls.
 */
#include "panel/profile/WinPowerStatus.h"

#include <windows.h>

namespace panel {

PowerSource WinPowerStatus::Read() {
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status)) return PowerSource::Unknown;
    switch (status.ACLineStatus) {
    case 0:
        return PowerSource::Battery;
    case 1:
        return PowerSource::Mains;
    default:
        return PowerSource::Unknown;
    }
}

}  // namespace panel
