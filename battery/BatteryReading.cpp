#include "battery/BatteryReading.h"

namespace battery {

std::optional<BatteryReading> InterpretPowerStatus(const PowerStatus& status) {
    BatteryReading reading;
    switch (status.acLineStatus) {
    case kAcOffline:
        reading.source = kSourceBattery;
        break;
    case kAcOnline:
        // A battery between its low and high levels that is not charging
        // reports none of the charge bits; such readings say nothing new.
        if ((status.batteryFlag & kFlagChargeBits) == 0) return std::nullopt;
        reading.source = kSourceMains;
        break;
    default:
        reading.source = kSourceMains;
        break;
    }

    reading.percent = status.batteryLifePercent <= 100 ? status.batteryLifePercent : kUnknown;

    if (status.batteryLifeTime == kLifeTimeUnknown || status.acLineStatus == kAcOnline ||
        status.batteryFlag == kFlagNoBattery) {
        reading.minutes = kUnknown;
    } else {
        // At most 0xFFFFFFFE / 60, which fits an int.
        reading.minutes = static_cast<int>(status.batteryLifeTime / 60u);
    }
    return reading;
}

std::optional<BatteryReading> ReadBatteryStatus(PowerStatusSource& source) {
    PowerStatus status;
    if (!source.Read(status)) return std::nullopt;
    return InterpretPowerStatus(status);
}

}  // namespace battery
