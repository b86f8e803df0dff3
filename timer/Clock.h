// Where the timer program's time comes from: the calendar time in whole
// seconds and its local-time breakdown. The program reads the system clock;
// tests set "now", move it forward and back, and deliver late ticks.
#pragma once
#include <cstdint>

namespace timer {

// Calendar time in whole seconds since the epoch.
using WallSeconds = int64_t;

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
};

// The system's clock and time zone, through the C library.
class SystemClock : public Clock {
public:
    WallSeconds Now() override;
    LocalTime Local(WallSeconds t) override;
};

}  // namespace timer
