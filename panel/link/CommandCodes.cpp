#include "panel/link/CommandCodes.h"

#include <cstdio>

namespace ctrl {

EncodedCommand EncodeCommand(uint8_t command, int value, int digits) {
    EncodedCommand out;
    out.bytes[0] = command;
    out.length = 1;
    if (digits < kMinCommandDigits || digits > kMaxCommandDigits) return out;
    // Eight hex digits at most for a 32-bit value, so 16 characters always
    // hold the whole text; only the first `digits` are sent.
    char text[16] = {};
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    for (int i = 0; i < digits && text[i] != '\0'; ++i)
        out.bytes[out.length++] = static_cast<uint8_t>(text[i]);
    return out;
}

}  // namespace ctrl
