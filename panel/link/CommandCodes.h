// Command bytes the panel sends to the controller, and the encoding of one
// command: the byte followed by its argument in upper-case hexadecimal,
// zero-padded to a fixed number of characters.
#pragma once
#include <array>
#include <cstdint>

namespace ctrl {

enum CommandCode : uint8_t {
    CMD_SYNC = 0xE0,             // followed by the five letters of the sync word
    CMD_BRIGHTNESS = 0xE1,       // 2 digits, level 6..156 (255 passed on)
    CMD_TOUCH_CALIBRATE = 0xE3,  // 1 digit, 1
    CMD_WAN_POWER = 0xE4,        // 2 digits, 0 off / 1 on
    CMD_SPEED_MODE = 0xE5,       // 1 digit, 0 or 1
    CMD_BT_POWER = 0xE6,         // 1 digit, Bluetooth state
    CMD_FULL_SPEED = 0xE7,       // 1 digit, 0 off / 4 on (6 from the aging tool)
    CMD_CAMERA_POWER = 0xE8,     // 1 digit, 0 off / 1 on
    CMD_PUSH_BEGIN = 0xE9,       // 1 digit, 1
    CMD_ORIENTATION = 0xEA,      // 1 digit, orientation code 0..3
};

constexpr int kMinCommandDigits = 1;
constexpr int kMaxCommandDigits = 6;
constexpr int kMaxCommandBytes = 1 + kMaxCommandDigits;

// One encoded command: bytes[0] is the command byte, then `length - 1`
// argument characters.
struct EncodedCommand {
    std::array<uint8_t, kMaxCommandBytes> bytes{};
    int length = 0;
};

// The command byte, then, only for 1 <= digits <= 6, the value formatted
// with "%0<digits>X" (the value taken as unsigned) cut to its first `digits`
// characters: a value too wide for its field keeps its leading characters
// (511 in 2 digits gives "1F"). Any other digit count gives the command
// byte alone.
EncodedCommand EncodeCommand(uint8_t command, int value, int digits);

}  // namespace ctrl
