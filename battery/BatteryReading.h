// How one power status reading becomes what the meter shows: the power
// source, the charge in percent and the minutes left on battery.
#pragma once
#include <optional>

#include "battery/PowerStatus.h"

namespace battery {

// Power sources as the meter shows them; unknown counts as mains.
constexpr int kSourceBattery = 0;
constexpr int kSourceMains = 1;

constexpr int kUnknown = -1;

struct BatteryReading {
    int source = kSourceMains;
    int percent = kUnknown;  // 0..100, or kUnknown
    int minutes = kUnknown;  // minutes left on battery, or kUnknown
};

// The meter's reading of one power status, or nothing when the status is to
// be ignored: online with none of the high/low/critical/charging bits.
std::optional<BatteryReading> InterpretPowerStatus(const PowerStatus& status);

// Queries `source` once; nothing when the query fails or the status is
// ignored.
std::optional<BatteryReading> ReadBatteryStatus(PowerStatusSource& source);

}  // namespace battery
