#include "timer/TimerTexts.h"

#include <cstdio>

namespace timer {

namespace {
constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A name from a fixed table; "???" for an index the C library never gives.
const char* NameAt(const char* const* names, int count, int index) {
    return index >= 0 && index < count ? names[index] : "???";
}
}  // namespace

Text FormatDuration(int32_t seconds) {
    Text t;
    std::snprintf(t.chars.data(), t.chars.size(), "%2d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>((seconds % 3600) / 60), static_cast<int>(seconds % 60));
    return t;
}

Text ZeroDuration() {
    Text t;
    std::snprintf(t.chars.data(), t.chars.size(), "0:00:00");
    return t;
}

Text FormatClock(const LocalTime& l) {
    Text t;
    std::snprintf(t.chars.data(), t.chars.size(), "%s %s %02d %02d:%02d:%02d %04d",
                  NameAt(kWeekdays, 7, l.weekday), NameAt(kMonths, 12, l.month), l.day, l.hour,
                  l.minute, l.second, l.year);
    return t;
}

Text HourEntry(int position) {
    Text t;
    std::snprintf(t.chars.data(), t.chars.size(), "%2d", position);
    return t;
}

Text MinuteEntry(int position) {
    Text t;
    std::snprintf(t.chars.data(), t.chars.size(), "%02d", position * kMinuteStep);
    return t;
}

}  // namespace timer
