// Controller commands that other programs ask the panel to send (message
// 0x408): the command code they carry, what the panel does for each command
// byte, and the command code of the 0x409 answer.
#pragma once
#include <cstdint>

#include "panel/controls/ControlsHost.h"
#include "panel/controls/radios/WanSwitch.h"
#include "panel/controls/speed/SpeedControls.h"

namespace panel {

// The lParam of 0x408 and 0x409: command byte in bits 16..23, value in bits
// 8..15, number of hexadecimal digits in bits 0..7 (bits 24..31 are 0).
struct CommandCode {
    uint8_t command = 0;
    uint8_t value = 0;
    uint8_t digits = 0;
};

constexpr CommandCode SplitCommandCode(uint32_t code) {
    return CommandCode{static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 8),
                       static_cast<uint8_t>(code)};
}

constexpr uint32_t JoinCommandCode(uint8_t command, uint8_t value, uint8_t digits) {
    return (static_cast<uint32_t>(command) << 16) | (static_cast<uint32_t>(value) << 8) | digits;
}

class PanelCommands {
public:
    PanelCommands(ControlsHost& host, WanSwitch& wan, SpeedControls& speed)
        : host_(host), wan_(wan), speed_(speed) {}

    // Carries out one request and returns the command code of the answer:
    //   brightness   passed on; the stored level stays and is the answer's value
    //   WAN power    passed on and stored
    //   speed mode   selected in the list and applied when it changed
    //   full speed   acted on only when `fromAgingTool` (the sender named the
    //                existing "TavAging" window); the settings are saved anyway
    //   anything else passed on unchanged
    // Every answer but the brightness one is the request's code itself.
    uint32_t OnPanelCommand(uint32_t code, bool fromAgingTool);

private:
    ControlsHost& host_;
    WanSwitch& wan_;
    SpeedControls& speed_;
};

}  // namespace panel
