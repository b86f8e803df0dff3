#include <ctime>

#include "framework/TickCount64.h"
#include "timer/Clock.h"

namespace timer {

WallSeconds SystemClock::Now() { return static_cast<WallSeconds>(std::time(nullptr)); }

LocalTime SystemClock::Local(WallSeconds t) {
    const std::time_t raw = static_cast<std::time_t>(t);
    LocalTime local;
    // One thread uses the C library's shared result, and copies it at once.
    if (const std::tm* tm = std::localtime(&raw)) {
        local.year = tm->tm_year + 1900;
        local.month = tm->tm_mon;
        local.day = tm->tm_mday;
        local.weekday = tm->tm_wday;
        local.hour = tm->tm_hour;
        local.minute = tm->tm_min;
        local.second = tm->tm_sec;
    }
    return local;
}

// The count starts at the system's start, so it stays far below 2^63.
MonotonicMs SystemClock::Monotonic() { return static_cast<MonotonicMs>(fx::TickCount64()); }

}  // namespace timer
