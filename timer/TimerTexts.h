// The texts the timer window shows: the clock line, the stopwatch and
// countdown readings, and the entries of its three lists.
#pragma once
#include <array>
#include <cstdint>

#include "timer/Clock.h"

namespace timer {

// A short display text, always NUL-terminated.
struct Text {
    std::array<char, 40> chars{};
    const char* c_str() const { return chars.data(); }
};

// "%2d:%02d:%02d": hours (not limited to 24), minutes, seconds.
Text FormatDuration(int32_t seconds);
// "0:00:00": a reading just started, before the first tick shows it as
// " 0:00:00".
Text ZeroDuration();
// "WWW MMM DD hh:mm:ss YYYY": English weekday and month, day with a leading
// zero, 24-hour time, four-digit year; no line end.
Text FormatClock(const LocalTime& t);

// The alarm actions, in the order of the action list.
enum AlarmAction : int {
    kActionShutDown = 0,
    kActionHibernate = 1,
    kActionStandBy = 2,
    kActionDoNothing = 3,
    kActionRing = 4,
};
constexpr int kActionCount = 5;
constexpr const char* kActionNames[kActionCount] = {"Shut down", "Hibernate", "Stand by",
                                                    "Do nothing", "Alarm"};

// The period lists: hours 0..24 ("%2d"), minutes 0..55 in steps of 5 ("%02d").
constexpr int kHourEntries = 25;
constexpr int kMinuteEntries = 12;
constexpr int kMinuteStep = 5;
Text HourEntry(int position);
Text MinuteEntry(int position);

}  // namespace timer
