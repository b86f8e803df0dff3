// Milliseconds since the system started, as a 64-bit count that never wraps
// and that no setting of the clock moves: the measure for anything that
// counts elapsed time. Windows XP has only the 32-bit count, which wraps
// after 49.7 days; there the count is extended (TickExtender.h), which needs
// a reading at least every 24 days. Every program links the definition
// (TickCount64Import.cpp).
#pragma once
#include <cstdint>

namespace fx {

uint64_t TickCount64();

}  // namespace fx
