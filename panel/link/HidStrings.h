// Text rules of the HID link that need no Windows: which interface path is
// the controller's, and how the product string is narrowed.
#pragma once
#include <cstdint>

namespace ctrl {

// True when the path, upper-cased, contains "MI_05" (the fifth interface of
// the composite device), in any letter case.
bool IsControllerInterfacePath(const char* path);

// Copies every non-zero byte of raw[0..rawBytes), in order, into out and
// terminates it; at most outSize - 1 bytes are copied. A product string of
// plain ASCII characters (UTF-16 with zero high bytes) comes out as itself.
void NarrowProductString(const uint8_t* raw, int rawBytes, char* out, int outSize);

}  // namespace ctrl
