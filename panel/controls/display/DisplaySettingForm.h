// What the "Display Setting" dialog shows and reads back: one check box per
// resolution-table entry, labelled with the table's own (landscape) values,
// and the colour-quality list.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "panel/controls/display/DisplayModeTable.h"

namespace panel {


inline std::string ModeCheckLabel(int index) {
    char text[32] = "";
    if (index >= 0 && index < kResolutionCount)
        std::snprintf(text, sizeof text, "%d x %d", kResolutionTable[index].width,
                      kResolutionTable[index].height);
    return text;
}

// Entry of the colour list selected for a stored quality: itself for 0..2,
// otherwise the first.
constexpr int ColourListSelection(uint32_t colour) {
    return colour < static_cast<uint32_t>(kColourQualityCount) ? static_cast<int>(colour) : 0;
}

}  // namespace panel
