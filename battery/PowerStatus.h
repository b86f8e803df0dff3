// The system power status as the platform reports it, and the seam through
// which the battery meter obtains it.
#pragma once
#include <cstdint>

namespace battery {

// AC line status values.
constexpr uint8_t kAcOffline = 0;
constexpr uint8_t kAcOnline = 1;
constexpr uint8_t kAcUnknown = 255;

// Battery flag bits. The low four describe the charge; 128 means the
// machine has no system battery; 255 means the state is unknown.
constexpr uint8_t kFlagHigh = 1;
constexpr uint8_t kFlagLow = 2;
constexpr uint8_t kFlagCritical = 4;
constexpr uint8_t kFlagCharging = 8;
constexpr uint8_t kFlagChargeBits = kFlagHigh | kFlagLow | kFlagCritical | kFlagCharging;
constexpr uint8_t kFlagNoBattery = 128;
constexpr uint8_t kFlagUnknown = 255;

constexpr uint8_t kPercentUnknown = 255;
constexpr uint32_t kLifeTimeUnknown = 0xFFFFFFFFu;

// The fields of the platform's power status record that the meter reads.
struct PowerStatus {
    uint8_t acLineStatus = kAcUnknown;
    uint8_t batteryFlag = kFlagUnknown;
    uint8_t batteryLifePercent = kPercentUnknown;
    uint32_t batteryLifeTime = kLifeTimeUnknown;  // seconds left on battery
};

// Where readings come from: the system in the program, a table in tests.
class PowerStatusSource {
public:
    virtual ~PowerStatusSource() = default;
    // One reading; false when the query failed.
    virtual bool Read(PowerStatus& status) = 0;
};

}  // namespace battery
