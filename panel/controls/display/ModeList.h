// The resolutions the on-screen display steps through: the enabled, usable
// table entries at the moment the resolution display started, and the one
// shown now.
#pragma once
#include <array>

#include "panel/controls/display/DisplayModeTable.h"

namespace panel {

struct ModeList {
    std::array<ScreenMode, kResolutionCount> entries{};
    int count = 0;
    int current = 0;

    bool empty() const { return count <= 0; }
    // The entry shown, or nullptr for an empty list.
    const ScreenMode* Current() const {
        return count > 0 && current >= 0 && current < count ? &entries[current] : nullptr;
    }
    // One step on; past the last entry back to the first. An empty list
    // stays at 0.
    void Advance() { current = count > 0 && current + 1 < count ? current + 1 : 0; }
    void Clear() {
        count = 0;
        current = -1;
    }
    // Adds an entry; false when the list is full.
    bool Append(ScreenMode m) {
        if (count >= kResolutionCount) return false;
        entries[count++] = m;
        return true;
    }
};

}  // namespace panel
