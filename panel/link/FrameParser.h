// Cuts the controller's inbound text into messages: "@", two capital letters,
// "(", decimal digits, ")". Bytes are fed one at a time; a frame may span any
// number of feeds (and parse runs).
//
// Rules, per byte c:
//  - "@" while no frame is open opens one; the accumulator becomes "@".
//  - ")" is appended and completes the message, whether or not a frame is
//    open (outside a frame the accumulator is just ")", which has no known
//    prefix and is dropped).
//  - any other byte, "@" included, is appended while a frame is open and
//    ignored otherwise.
// A completed message is matched with FindMessageKind; a known kind gets its
// value from ParseMessageValue; a message with kind and value >= 0 is
// delivered. Then the accumulator is emptied and the frame closed.
//
// Overflow: the accumulator holds 4100 bytes, that is up to 4099 characters
// and the terminator. A byte that finds 4099 characters already collected
// drops the open frame whole (nothing is delivered for it); that byte is then
// handled as if no frame were open ("@" starts a new frame, ")" completes an
// empty one, which is dropped, anything else is ignored). The rest of an
// overlong message is thus ignored up to its ")". Nothing is written past
// the accumulator.
#pragma once
#include <array>
#include <cstdint>

namespace ctrl {

constexpr int kMessageKindCount = 8;
constexpr int kMessagePrefixLength = 4;
// Table order: kind 0 "@SK(" (hot key) .. kind 7 "@CM(" (camera power).
extern const char* const kMessagePrefixes[kMessageKindCount];

enum MessageKind : int {
    MSG_KEY = 0,          // "@SK(" key code
    MSG_TOUCH = 1,        // "@TC(" 1 = start calibration
    MSG_BRIGHTNESS = 2,   // "@LB(" backlight level
    MSG_XH = 3,           // "@XH(" recognised, no action
    MSG_WAN = 4,          // "@PE(" WAN power
    MSG_SPEED_MODE = 5,   // "@SM(" speed mode
    MSG_BLUETOOTH = 6,    // "@BT(" Bluetooth state
    MSG_CAMERA = 7,       // "@CM(" camera power
};

// The kind of the first prefix, in table order, that occurs anywhere in the
// zero-terminated text; -1 when none does.
int FindMessageKind(const char* text);

// The decimal number that starts right after the 4-character prefix
// position; -1 when no digit is there (or the text is shorter than the
// prefix). Leading zeros are allowed ("007" is 7); digits stop at the first
// other character ("4x" is 4). A number above 999 999 999 (more than nine
// significant digits) does not fit the value range and gives -1, so the
// message is dropped.
int ParseMessageValue(const char* text);
constexpr int kMaxMessageValue = 999999999;

struct ControllerMessage {
    int kind = -1;
    int value = -1;
};

class FrameParser {
public:
    static constexpr int kAccumulatorSize = 4100;
    static constexpr int kMaxFrameLength = kAccumulatorSize - 1;

    // Feeds one byte. True when it completed a well-formed message, which is
    // then in `message`.
    bool Feed(uint8_t c, ControllerMessage& message);
    // Empties the accumulator and closes any open frame.
    void Reset();

    int length() const { return length_; }
    bool inFrame() const { return inFrame_; }

private:
    bool Complete(ControllerMessage& message);

    std::array<char, kAccumulatorSize> text_{};
    int length_ = 0;
    bool inFrame_ = false;
};

}  // namespace ctrl
