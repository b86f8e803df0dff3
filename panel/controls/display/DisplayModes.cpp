/*
 * Turns display queries and the stored settings into three results: the orientation code sent to
 * the controller, the list of selectable resolutions, and the mode switch. DisplaySystem answers
 * for the screen, while HardwareState behind the host holds the orientation, mode mask and colour
 * quality. BuildModeList has to run before AdvanceModeList or ApplySelectedMode have entries to
 * work on, because both act on the same modes_ list.
 */
#include "panel/controls/display/DisplayModes.h"

#include <cstdio>

#include "panel/link/CommandCodes.h"

namespace panel {

int DisplayModes::ReadOrientation() {
    const int stored = static_cast<int>(ValueOf(host_.State().screenOrientation));
    int orientation = 0;
    if (!system_.QueryOrientation(orientation)) return stored;
    switch (orientation) {
    case 0:
    case 2:
        return orientation;
    case 1:
        // System value 1 is reported as 3 and 3 as 1. Both stay odd, so the portrait test in
        // BuildModeList works on either numbering.
        return 3;
    case 3:
        return 1;
    default:
        return stored;
    }
}

void DisplayModes::InitOrientation() {
    HardwareState& state = host_.State();
    // Cleared first because ReadOrientation falls back to the stored value: a failed query at
    // start-up then yields 0, not an old code.
    state.screenOrientation = 0;
    state.screenOrientation = static_cast<uint32_t>(ReadOrientation());
}

void DisplayModes::OnDisplayChange() {
    const int orientation = ReadOrientation();
    HardwareState& state = host_.State();
    // A failed query returns the stored code and so ends here, with nothing sent.
    if (static_cast<uint32_t>(orientation) == ValueOf(state.screenOrientation)) return;
    state.screenOrientation = static_cast<uint32_t>(orientation);
    host_.SendCommand(ctrl::CMD_ORIENTATION, orientation, 1);
}

long DisplayModes::TestDisplayMode(int width, int height) { return system_.TestMode(width, height); }

void DisplayModes::BuildModeList() {
    const bool portrait = (ReadOrientation() & 1) != 0;
    const ScreenMode inUse = system_.ScreenSize();
    const uint32_t mask = host_.State().displayModeMask;
    modes_.Clear();
    for (int i = 0; i < kResolutionCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        ScreenMode m = kResolutionTable[i];
        if (portrait) m = ScreenMode{m.height, m.width};
        if (TestDisplayMode(m.width, m.height) != 0) continue;
        // The index is taken before Append, so it names the slot that m is about to fill.
        if (m == inUse) modes_.current = modes_.count;
        modes_.Append(m);
    }
    // Clear left current at -1, which still stands if the mode in use was disabled or failed the
    // test. For an empty list 0 is harmless, since Current() also checks count.
    if (modes_.current < 0) modes_.current = 0;
}

void DisplayModes::AdvanceModeList() { modes_.Advance(); }

std::string DisplayModes::ModeText(ScreenMode mode) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", mode.width, mode.height);
    return text;
}

std::string DisplayModes::SelectedModeText() {
    const ScreenMode* m = modes_.Current();
    return ModeText(m ? *m : system_.ScreenSize());
}

void DisplayModes::ApplyDisplayMode(ScreenMode entry) {
    if (entry == system_.ScreenSize()) return;
    system_.SetMode(entry.width, entry.height,
                    BitsPerPixelFor(ValueOf(host_.State().colourQuality)));
}

void DisplayModes::ApplySelectedMode() {
    if (const ScreenMode* m = modes_.Current()) ApplyDisplayMode(*m);
}

DisplaySettingChoice DisplayModes::SettingInputs() const {
    const HardwareState& state = host_.State();
    return DisplaySettingChoice{ValueOf(state.displayModeMask), ValueOf(state.colourQuality)};
}

void DisplayModes::ApplyDisplaySetting(const DisplaySettingChoice& choice) {
    HardwareState& state = host_.State();
    bool changed = false;
    const uint32_t mask = WithSetFlag(choice.mask & kResolutionMaskBits);
    // Only the mode bits are compared here, whereas the colour test below compares the whole
    // stored value, set flag included.
    if ((mask & kResolutionMaskBits) != (state.displayModeMask & kResolutionMaskBits)) {
        state.displayModeMask = mask;
        changed = true;
    }
    const uint32_t colour = WithSetFlag(choice.colour);
    if (colour != state.colourQuality) {
        state.colourQuality = colour;
        changed = true;
    }
    if (changed) host_.SaveSettings();
}

}  // namespace panel
