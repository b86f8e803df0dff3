/*
 * Collects bytes into a frame and turns a finished frame into a kind and a value. Feed stores the
 * bytes and calls Complete at ")", which parses the terminated text and resets whatever the
 * outcome, so the next frame starts clean.
 */
#include "panel/link/FrameParser.h"

#include <cstring>

namespace ctrl {

const char* const kMessagePrefixes[kMessageKindCount] = {
    "@SK(", "@TC(", "@LB(", "@XH(", "@PE(", "@SM(", "@BT(", "@CM(",
};

int FindMessageKind(const char* text) {
    if (text == nullptr) return -1;
    for (int kind = 0; kind < kMessageKindCount; ++kind)
        if (std::strstr(text, kMessagePrefixes[kind]) != nullptr) return kind;
    return -1;
}

int ParseMessageValue(const char* text) {
    if (text == nullptr) return -1;
    const size_t length = std::strlen(text);
    int value = -1;
    for (size_t pos = kMessagePrefixLength; pos < length; ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // A value of -1 means that no digit has been read yet, which keeps "no number" apart from
        // a real 0.
        const int base = value < 0 ? 0 : value;
        // Tested before multiplying, so the int cannot overflow: with digit 9 the limit is
        // 99999999, so 99999999 passes and 100000000 is refused.
        if (base > (kMaxMessageValue - digit) / 10) return -1;  // does not fit
        value = base * 10 + digit;
    }
    return value;
}

void FrameParser::Reset() {
    length_ = 0;
    inFrame_ = false;
    text_[0] = '\0';
}

bool FrameParser::Feed(uint8_t c, ControllerMessage& message) {
    if (inFrame_ && length_ >= kMaxFrameLength) {
        // No room for this byte and the terminator: the overlong frame goes
        // whole, and the byte is taken as arriving outside any frame.
        Reset();
    }
    if (c == ')') {
        // The length is at most 4098 here, so the terminator Complete adds still fits.
        text_[length_++] = ')';
        return Complete(message);
    }
    if (inFrame_) {
        text_[length_++] = static_cast<char>(c);
    } else if (c == '@') {
        inFrame_ = true;
        text_[0] = '@';
        length_ = 1;
    }
    return false;
}

bool FrameParser::Complete(ControllerMessage& message) {
    text_[length_] = '\0';
    const int kind = FindMessageKind(text_.data());
    const int value = kind >= 0 ? ParseMessageValue(text_.data()) : -1;
    Reset();
    if (kind < 0 || value < 0) return false;
    message.kind = kind;
    message.value = value;
    return true;
}

}  // namespace ctrl
