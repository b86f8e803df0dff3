// The panel's settings as its controls show them, and how TavCtl prints
// them: one "name: value" line per setting, or one JSON object. Whatever
// the panel answers is treated as untrusted: texts are cut to printable
// ASCII of a bounded length, numbers out of range print as unknown.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "commandline/RemotePanel.h"

namespace ctl {

enum class Setting { Link, Brightness, Speed, FullSpeed, Lan, Bluetooth, Camera, Wan, Panel, Version };

// A switch shown as an "ON"/"OFF" pair of boxes: exactly one is checked,
// otherwise the panel shows nothing we can name.
enum class SwitchState { Off, On, Unknown };

enum class PanelWindowState { Hidden, Shown, Minimised };

struct PanelStatus {
    std::string link;                   // the link label ("XCOM3", "XCOM-EO")
    bool synchronised = false;          // the label is enabled once the link is synchronised
    std::optional<int> sliderPosition;  // 0..100
    int speedEntry = -1;                // the list's entry: 0 auto, 1 power-saving
    bool fullSpeed = false;
    SwitchState lan = SwitchState::Unknown;
    SwitchState bluetooth = SwitchState::Unknown;
    SwitchState camera = SwitchState::Unknown;
    SwitchState wan = SwitchState::Unknown;
    bool wanResetRunning = false;       // the "Reset" button is greyed
    PanelWindowState window = PanelWindowState::Hidden;
    std::string version;                // empty: unknown
};

// The controls TavCtl reads or drives; a window titled "TavWin" without
// every one of them is not the panel.
extern const int kPanelControls[];
extern const size_t kPanelControlCount;

// Reads every setting; nullopt as soon as one request goes unanswered.
std::optional<PanelStatus> ReadStatus(RemotePanel& panel);

// A switch's two boxes; nullopt when the panel did not answer.
std::optional<SwitchState> ReadSwitch(RemotePanel& panel, int onBox, int offBox);
// "on", "off" or "unknown".
const char* SwitchText(SwitchState state);
PanelWindowState WindowStateOf(RemotePanel& panel);
// "shown", "hidden" or "minimised".
const char* WindowStateText(PanelWindowState state);

// The line of one setting, without its line end: "wan: off".
std::string StatusLine(const PanelStatus& status, Setting setting);
// Every setting's line, each ending in "\n", in the order of `Setting`.
std::string StatusText(const PanelStatus& status);
// The same as one JSON object on one line, ending in "\n".
std::string StatusJson(const PanelStatus& status);

// Untrusted text as printable ASCII on one line (each run of line ends
// becomes a space, other characters '?'), at most `max` characters.
std::string PrintableText(const std::string& text, size_t max);

}  // namespace ctl
