// What the meter's three displays (source icon with bar colour, charge bar
// with its percent text, time text) show, and which of them a new reading
// changes. Each display changes only when its value differs from what is
// shown, so a steady status repaints nothing.
#pragma once
#include <array>
#include <cstdint>

#include "battery/BatteryReading.h"

namespace battery {

// A short display text, always NUL-terminated.
struct DisplayText {
    std::array<char, 16> chars{};
    const char* c_str() const { return chars.data(); }
};

// "%d%%" of a bar position.
DisplayText FormatPercent(int percent);
// "--:--" for a negative value, otherwise "%d:%02d" as hours and minutes.
DisplayText FormatMinutes(int minutes);

struct BarColour {
    uint8_t red, green, blue;
    bool operator==(const BarColour& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};
constexpr BarColour kBarBackground{0, 0, 0};
constexpr BarColour kBarGreen{0, 255, 0};
constexpr BarColour kBarCyan{0, 255, 255};
// Green on battery, cyan on mains.
BarColour BarColourFor(int source);

constexpr int kBarMin = 0;
constexpr int kBarMax = 100;

// The changes one reading asks for; a display whose flag is false stays as
// it is.
struct DisplayChanges {
    bool sourceChanged = false;
    int source = kSourceMains;
    BarColour barColour = kBarCyan;

    bool percentChanged = false;
    int barPosition = 0;
    DisplayText percentText;

    bool minutesChanged = false;
    DisplayText timeText;
};

class BatteryDisplay {
public:
    // What the window shows after its initialisation: source mains, bar at 0
    // ("0%"), remembered minutes 0 with the time text "--:--".
    BatteryDisplay() = default;

    DisplayChanges Update(int source, int percent, int minutes);
    DisplayChanges Update(const BatteryReading& r) { return Update(r.source, r.percent, r.minutes); }

    int shownSource() const { return shownSource_; }
    int barPosition() const { return barPosition_; }
    int shownMinutes() const { return shownMinutes_; }

private:
    int shownSource_ = kSourceMains;
    int barPosition_ = kBarMin;
    int shownMinutes_ = 0;
};

}  // namespace battery
