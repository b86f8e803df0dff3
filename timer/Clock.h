// Where the timer program's time comes from: the calendar time in whole
// seconds with its local-time breakdown, which only the clock line shows,
// and a steady millisecond count, which the stopwatch, the countdown and the
// ringing time measure. Setting the clock (by hand, a time server, daylight
// saving) moves the first and never the second. The program reads the
// system's clocks; tests set and move each one on its own and deliver late
// ticks.
#pragma once
#include <cstdint>

namespace timer {

// Calendar time in whole seconds since the epoch.
using WallSeconds = int64_t;
// Milliseconds of a count that runs at the pace of real time and never
// back; only differences between two readings mean anything.
using MonotonicMs = int64_t;
constexpr MonotonicMs kMsPerSecond = 1000;

struct LocalTime {
    int year = 1970;
    int month = 0;    // 0 January .. 11 December
    int day = 1;      // 1..31
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallSeconds Now() = 0;
    // `t` in the local time zone.
    virtual LocalTime Local(WallSeconds t) = 0;
    virtual MonotonicMs Monotonic() = 0;
};

// The system's calendar clock and time zone through the C library, and its
// 64-bit tick count (also on Windows XP, where the 32-bit count is extended
// past its wrap).
class SystemClock : public Clock {
public:
    WallSeconds Now() override;
    LocalTime Local(WallSeconds t) override;
    MonotonicMs Monotonic() override;
};

// Whole seconds from `from` to `to`, rounded down; 0 when `to` is earlier.
inline int64_t WholeSecondsBetween(MonotonicMs from, MonotonicMs to) {
    return to > from ? (to - from) / kMsPerSecond : 0;
}

}  // namespace timer
