// The hardware state the panel keeps: every field is a 32-bit word whose
// bit 31 is the "set" flag and whose low 31 bits are the value. Callers
// compare and send the value only.
#pragma once
#include <cstdint>

#include "common/RecordWords.h"

namespace panel {

using suite::IsSet;
using suite::kSetFlag;
using suite::ValueOf;
using suite::WithSetFlag;

struct HardwareState {
    uint32_t brightnessLevel = 0;    // LCD backlight level
    uint32_t displayModeMask = 0;    // enabled display modes
    uint32_t colourQuality = 0;      // colour depth choice
    uint32_t screenOrientation = 0;  // orientation code 0..3 (not stored)
    uint32_t speedMode = 0;          // processor speed mode 0/1
    uint32_t fullSpeed = 0;          // "Full Speed" level 0/4
    uint32_t lanPower = 0;           // wireless LAN on/off
    uint32_t lanPowerMode = 0;       // wireless LAN power-save mode
    uint32_t bluetoothPower = 0;
    uint32_t wanPower = 0;
    uint32_t cameraPower = 0;
    uint32_t volumePercent = 0;      // speaker volume (not stored)
    uint32_t muted = 0;              // speaker mute (not stored)
    // Stored and validated with the others, used by nothing else.
    uint32_t usageUpperPercent = 0;  // processor-usage upper limit, percent
    uint32_t usageLowerPercent = 0;  // processor-usage lower limit, percent
    uint32_t spareSwitch = 0;
};

}  // namespace panel
