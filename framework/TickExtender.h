// A 64-bit millisecond count made from the 32-bit tick count, which wraps
// after 49.7 days. Several threads may ask at once: a reading a little older
// than the last one returned (a thread that read the tick count just before
// another) gives the last value again instead of a jump of 2^32.
#pragma once
#include <atomic>
#include <cstdint>

namespace fx {

class TickExtender {
public:
    uint64_t Extend(uint32_t now) {
        uint64_t last = last_.load();
        for (;;) {
            uint64_t candidate = (last & ~uint64_t{0xFFFFFFFFu}) | now;
            if (candidate < last) {
                if (last - candidate < kHalfRange) return last;  // slightly older reading
                candidate += uint64_t{1} << 32;                   // the 32-bit count wrapped
            }
            if (last_.compare_exchange_weak(last, candidate)) return candidate;
        }
    }

private:
    static constexpr uint64_t kHalfRange = uint64_t{1} << 31;
    std::atomic<uint64_t> last_{0};
};

}  // namespace fx
