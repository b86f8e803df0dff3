#include "battery/WinPowerStatusSource.h"

#include <windows.h>

namespace battery {

bool WinPowerStatusSource::Read(PowerStatus& status) {
    SYSTEM_POWER_STATUS s{};
    if (!GetSystemPowerStatus(&s)) return false;
    status.acLineStatus = s.ACLineStatus;
    status.batteryFlag = s.BatteryFlag;
    status.batteryLifePercent = s.BatteryLifePercent;
    status.batteryLifeTime = s.BatteryLifeTime;
    return true;
}

}  // namespace battery
