// Screen resolution and orientation of the panel: the orientation code the
// controller is told about, the list of resolutions the on-screen display
// steps through, the switch to the one last shown, and what the "Display
// Setting" dialog chooses (`displayModeMask`, `colourQuality`).
#pragma once
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/controls/display/DisplaySystem.h"
#include "panel/controls/display/ModeList.h"

namespace panel {

// The inputs and outputs of the "Display Setting" dialog.
struct DisplaySettingChoice {
    uint32_t mask = 0;    // bit i: table entry i enabled
    uint32_t colour = 0;  // colour quality index
};

class DisplayModes {
public:

    DisplayModes(ControlsHost& host, DisplaySystem& system) : host_(host), system_(system) {}

    // Orientation code of the primary display: the system's value with 1
    // and 3 exchanged; the stored `screenOrientation` when the query fails
    // or answers something other than 0..3.
    int ReadOrientation();
    // Start-up: `screenOrientation` = 0, then ReadOrientation.
    void InitOrientation();
    // A new orientation is stored and sent (CMD_ORIENTATION, 1 digit), also 0.
    void OnDisplayChange();

    // The system's answer whether width x height could be set (0: yes).
    long TestDisplayMode(int width, int height);
    // Rebuilds the list from the enabled table entries (pairs swapped in
    // portrait) that pass the test; the entry in use becomes current, else
    // the first.
    void BuildModeList();
    // Next entry, wrapping to the first.
    void AdvanceModeList();
    const ModeList& modeList() const { return modes_; }
    // "%dx%d" of the current entry; of the screen size in use when the list
    // is empty.
    std::string SelectedModeText();
    // Switches to width x height unless that is the screen size in use; the
    // colour depth follows `colourQuality` (32, 16 or unchanged).
    void ApplyDisplayMode(ScreenMode entry);
    // ApplyDisplayMode of the current entry; nothing for an empty list.
    void ApplySelectedMode();

    // Dialog inputs: the stored mask and colour quality without the set flag.
    DisplaySettingChoice SettingInputs() const;
    // After OK: stores what changed and saves when anything did. The mask
    // counts as changed only when one of its 18 mode bits differs.
    void ApplyDisplaySetting(const DisplaySettingChoice& choice);

    static std::string ModeText(ScreenMode mode);

private:
    ControlsHost& host_;
    DisplaySystem& system_;
    ModeList modes_;
};

}  // namespace panel
