#include "commandline/PanelStatus.h"

#include <cstdio>

#include "panel/controls/brightness/BrightnessMapping.h"
#include "panel/res/resource.h"

namespace ctl {

const int kPanelControls[] = {
    IDC_LINK_LABEL,  IDC_BRIGHTNESS, IDC_BRIGHTNESS_VALUE, IDC_SPEED_MODE, IDC_FULL_SPEED,
    IDC_LAN_ON,      IDC_LAN_OFF,    IDC_BT_ON,            IDC_BT_OFF,     IDC_CAMERA_ON,
    IDC_CAMERA_OFF,  IDC_WAN_ON,     IDC_WAN_OFF,          IDC_WAN_RESET,  IDC_STATUS_1057,
};
const size_t kPanelControlCount = sizeof kPanelControls / sizeof kPanelControls[0];

namespace {

// The link label is a port name; the version readout a few characters.
constexpr size_t kShortTextMax = 32;

const char* const kSpeedNames[] = {"auto", "power-saving"};
constexpr int kSpeedEntries = 2;

// The readout of the panel's own file version ("w1.42"), shown when the
// file's version resource cannot be read from here.
constexpr int kPanelVersionReadout = IDC_STATUS_1057;

SwitchState SwitchFromBoxes(bool onChecked, bool offChecked) {
    if (onChecked == offChecked) return SwitchState::Unknown;
    return onChecked ? SwitchState::On : SwitchState::Off;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonSwitch(SwitchState state) {
    return state == SwitchState::Unknown ? "null" : JsonString(SwitchText(state));
}

bool KnownSpeed(int entry) { return entry >= 0 && entry < kSpeedEntries; }

}  // namespace

std::optional<SwitchState> ReadSwitch(RemotePanel& panel, int onBox, int offBox) {
    const std::optional<bool> on = panel.Checked(onBox);
    if (!on) return std::nullopt;
    const std::optional<bool> off = panel.Checked(offBox);
    if (!off) return std::nullopt;
    return SwitchFromBoxes(*on, *off);
}

const char* SwitchText(SwitchState state) {
    switch (state) {
        case SwitchState::On: return "on";
        case SwitchState::Off: return "off";
        default: return "unknown";
    }
}

PanelWindowState WindowStateOf(RemotePanel& panel) {
    if (!panel.WindowVisible()) return PanelWindowState::Hidden;
    return panel.WindowMinimised() ? PanelWindowState::Minimised : PanelWindowState::Shown;
}

const char* WindowStateText(PanelWindowState state) {
    switch (state) {
        case PanelWindowState::Shown: return "shown";
        case PanelWindowState::Minimised: return "minimised";
        default: return "hidden";
    }
}

std::string PrintableText(const std::string& text, size_t max) {
    std::string out;
    bool inBreak = false;
    for (char c : text) {
        if (out.size() == max) break;
        // A box's text runs over several lines ("... (3)", then the file's
        // name); on one line its line ends read as a space.
        if (c == '\r' || c == '\n') {
            if (!inBreak) out += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        const unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7F) ? c : '?';
    }
    return out;
}

std::optional<PanelStatus> ReadStatus(RemotePanel& panel) {
    PanelStatus status;
    const std::optional<std::string> link = panel.Text(IDC_LINK_LABEL);
    if (!link) return std::nullopt;
    status.link = PrintableText(*link, kShortTextMax);
    status.synchronised = panel.Enabled(IDC_LINK_LABEL);

    const std::optional<int> position = panel.SliderPosition(IDC_BRIGHTNESS);
    if (!position) return std::nullopt;
    if (*position >= panel::kSliderMin && *position <= panel::kSliderMax) status.sliderPosition = *position;

    const std::optional<int> speed = panel.ListSelection(IDC_SPEED_MODE);
    if (!speed) return std::nullopt;
    status.speedEntry = KnownSpeed(*speed) ? *speed : -1;

    const std::optional<bool> fullSpeed = panel.Checked(IDC_FULL_SPEED);
    if (!fullSpeed) return std::nullopt;
    status.fullSpeed = *fullSpeed;

    const struct {
        SwitchState PanelStatus::*field;
        int onBox;
        int offBox;
    } switches[] = {{&PanelStatus::lan, IDC_LAN_ON, IDC_LAN_OFF},
                    {&PanelStatus::bluetooth, IDC_BT_ON, IDC_BT_OFF},
                    {&PanelStatus::camera, IDC_CAMERA_ON, IDC_CAMERA_OFF},
                    {&PanelStatus::wan, IDC_WAN_ON, IDC_WAN_OFF}};
    for (const auto& s : switches) {
        const std::optional<SwitchState> state = ReadSwitch(panel, s.onBox, s.offBox);
        if (!state) return std::nullopt;
        status.*s.field = *state;
    }
    status.wanResetRunning = !panel.Enabled(IDC_WAN_RESET);
    status.window = WindowStateOf(panel);

    status.version = PrintableText(panel.ProgramVersion(), kShortTextMax);
    if (status.version.empty()) {
        const std::optional<std::string> readout = panel.Text(kPanelVersionReadout);
        if (!readout) return std::nullopt;
        // "-" is the readout's text before (or without) a version.
        const std::string shown = PrintableText(*readout, kShortTextMax);
        if (shown != "-") status.version = shown;
    }
    return status;
}

std::string StatusLine(const PanelStatus& status, Setting setting) {
    switch (setting) {
        case Setting::Link:
            return "link: " + (status.link.empty() ? std::string("unknown") : status.link) +
                   (status.synchronised ? " (synchronised)" : " (not synchronised)");
        case Setting::Brightness: {
            if (!status.sliderPosition) return "brightness: unknown";
            char line[48];
            std::snprintf(line, sizeof line, "brightness: %d (%d%%)",
                          panel::BrightnessFromSlider(*status.sliderPosition), *status.sliderPosition);
            return line;
        }
        case Setting::Speed:
            return std::string("speed: ") +
                   (KnownSpeed(status.speedEntry) ? kSpeedNames[status.speedEntry] : "unknown");
        case Setting::FullSpeed: return std::string("full-speed: ") + (status.fullSpeed ? "on" : "off");
        case Setting::Lan: return std::string("lan: ") + SwitchText(status.lan);
        case Setting::Bluetooth: return std::string("bluetooth: ") + SwitchText(status.bluetooth);
        case Setting::Camera: return std::string("camera: ") + SwitchText(status.camera);
        case Setting::Wan:
            return std::string("wan: ") + SwitchText(status.wan) +
                   (status.wanResetRunning ? " (reset running)" : "");
        case Setting::Panel: return std::string("panel: ") + WindowStateText(status.window);
        case Setting::Version: return "version: " + (status.version.empty() ? "unknown" : status.version);
    }
    return {};
}

std::string StatusText(const PanelStatus& status) {
    std::string text;
    for (Setting setting : {Setting::Link, Setting::Brightness, Setting::Speed, Setting::FullSpeed, Setting::Lan,
                            Setting::Bluetooth, Setting::Camera, Setting::Wan, Setting::Panel, Setting::Version})
        text += StatusLine(status, setting) + "\n";
    return text;
}

std::string StatusJson(const PanelStatus& status) {
    std::string json = "{\"link\":" + (status.link.empty() ? "null" : JsonString(status.link));
    json += std::string(",\"synchronised\":") + (status.synchronised ? "true" : "false");
    if (status.sliderPosition) {
        char brightness[64];
        std::snprintf(brightness, sizeof brightness, "{\"level\":%d,\"percent\":%d}",
                      panel::BrightnessFromSlider(*status.sliderPosition), *status.sliderPosition);
        json += std::string(",\"brightness\":") + brightness;
    } else {
        json += ",\"brightness\":null";
    }
    json += ",\"speed\":" + (KnownSpeed(status.speedEntry) ? JsonString(kSpeedNames[status.speedEntry]) : "null");
    json += std::string(",\"full-speed\":") + (status.fullSpeed ? "\"on\"" : "\"off\"");
    json += ",\"lan\":" + JsonSwitch(status.lan);
    json += ",\"bluetooth\":" + JsonSwitch(status.bluetooth);
    json += ",\"camera\":" + JsonSwitch(status.camera);
    json += ",\"wan\":" + JsonSwitch(status.wan);
    json += std::string(",\"wan-reset-running\":") + (status.wanResetRunning ? "true" : "false");
    json += ",\"panel\":" + JsonString(WindowStateText(status.window));
    json += ",\"version\":" + (status.version.empty() ? "null" : JsonString(status.version));
    return json + "}\n";
}

}  // namespace ctl
