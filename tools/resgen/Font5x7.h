// A 5x7 pixel font for captions in generated artwork: seven rows per glyph,
// bit 4 of each row is the leftmost pixel.
#pragma once
#include <cstdint>

namespace resgen {
// Glyph for a printable ASCII character; anything else draws as '?'.
const uint8_t* Glyph5x7(char c);
}
