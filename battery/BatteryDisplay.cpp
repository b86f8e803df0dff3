#include "battery/BatteryDisplay.h"

#include <algorithm>
#include <cstdio>

namespace battery {

DisplayText FormatPercent(int percent) {
    DisplayText t;
    std::snprintf(t.chars.data(), t.chars.size(), "%d%%", percent);
    return t;
}

DisplayText FormatMinutes(int minutes) {
    DisplayText t;
    if (minutes < 0) {
        std::snprintf(t.chars.data(), t.chars.size(), "--:--");
    } else {
        std::snprintf(t.chars.data(), t.chars.size(), "%d:%02d", minutes / 60, minutes % 60);
    }
    return t;
}

BarColour BarColourFor(int source) { return source == kSourceBattery ? kBarGreen : kBarCyan; }

DisplayChanges BatteryDisplay::Update(int source, int percent, int minutes) {
    DisplayChanges c;

    if (source != shownSource_) {
        shownSource_ = source;
        c.sourceChanged = true;
        c.source = source;
        c.barColour = BarColourFor(source);
    }

    // The bar keeps its position within its range, so an unknown (-1)
    // charge stays at 0. Comparing the position the bar would take keeps an
    // unknown charge from rewriting "0%" at every reading.
    const int position = std::clamp(std::min(percent, kBarMax), kBarMin, kBarMax);
    if (position != barPosition_) {
        barPosition_ = position;
        c.percentChanged = true;
        c.barPosition = position;
        c.percentText = FormatPercent(position);
    }

    if (minutes != shownMinutes_) {
        shownMinutes_ = minutes;
        c.minutesChanged = true;
        c.timeText = FormatMinutes(minutes);
    }
    return c;
}

}  // namespace battery
