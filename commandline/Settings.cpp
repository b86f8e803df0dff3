#include "commandline/Settings.h"

#include <cstdio>
#include <cstring>

namespace ctl {

using suite::SettingId;

const SettingInfo kSettings[] = {
    {"brightness", "0..100, up, down", "the backlight in percent of the panel's slider; up/down: a step of ten"},
    {"speed", "auto, power-saving", "the processor's speed mode"},
    {"full-speed", "on, off", "\"Full Speed\" (only while the speed is auto)"},
    {"lan", "on, off", "wireless LAN"},
    {"bluetooth", "on, off", "Bluetooth (only while LAN is on)"},
    {"camera", "on, off", "the camera's power"},
    {"wan", "on, off, reset", "the WAN module; reset powers it off for 2 s and on again"},
    {"window", "shown, hidden", "the panel's window (short forms: show, hide)"},
};
const size_t kSettingCount = sizeof kSettings / sizeof kSettings[0];

const char* const kStateNames[] = {
    "link",  "brightness", "brightness-level", "speed",     "full-speed", "lan",
    "bluetooth", "camera", "wan",              "wan-reset", "window",     "version",
    "power-source", "battery-profile",
};
const size_t kStateNameCount = sizeof kStateNames / sizeof kStateNames[0];

namespace {

constexpr size_t kQuotedWordMax = 40;

// "0".."100" (leading zeros allowed), with an optional "%" after it; -1
// for anything else. Six digits at most, which no int overflows on.
int Percent(const std::string& word) {
    constexpr size_t kDigitsMax = 6;
    std::string digits = word;
    if (!digits.empty() && digits.back() == '%') digits.pop_back();
    if (digits.empty() || digits.size() > kDigitsMax) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 100 ? value : -1;
}

struct Word {
    const char* setting;
    const char* value;
    SettingId id;
    int32_t target;
};

constexpr Word kWords[] = {
    {"speed", "auto", SettingId::Speed, 0},
    {"speed", "power-saving", SettingId::Speed, 1},
    {"full-speed", "on", SettingId::FullSpeed, 1},
    {"full-speed", "off", SettingId::FullSpeed, 0},
    {"lan", "on", SettingId::Lan, 1},
    {"lan", "off", SettingId::Lan, 0},
    {"bluetooth", "on", SettingId::Bluetooth, 1},
    {"bluetooth", "off", SettingId::Bluetooth, 0},
    {"camera", "on", SettingId::Camera, 1},
    {"camera", "off", SettingId::Camera, 0},
    {"wan", "on", SettingId::Wan, 1},
    {"wan", "off", SettingId::Wan, 0},
    {"wan", "reset", SettingId::WanReset, 1},
    {"window", "shown", SettingId::Window, 1},
    {"window", "hidden", SettingId::Window, 0},
};

const SettingInfo* FindSetting(const std::string& name) {
    for (const SettingInfo& s : kSettings)
        if (name == s.name) return &s;
    return nullptr;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string VersionText(const suite::PanelState& state) {
    if (state.version == std::array<uint16_t, 4>{}) return "unknown";
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(state.version[0]),
                  static_cast<unsigned>(state.version[1]), static_cast<unsigned>(state.version[2]),
                  static_cast<unsigned>(state.version[3]));
    return text;
}

std::string LinkText(const suite::PanelState& state) {
    if (state.starting) return "starting";
    return state.linkSynchronised ? "synchronised" : "not-synchronised";
}

}  // namespace

std::optional<Change> ParseChange(const std::string& name, const std::string& value, std::string& error) {
    const SettingInfo* setting = FindSetting(name);
    if (!setting) {
        error = "unknown setting " + QuotedWord(name);
        return std::nullopt;
    }
    Change change;
    change.name = name;
    change.value = value;
    if (name == "brightness") {
        const int percent = Percent(value);
        if (value == "up" || value == "down") {
            change.step = value == "up" ? Step::Up : Step::Down;
            return change;
        }
        if (percent >= 0) {
            change.target = percent;
            change.value = std::to_string(percent);
            return change;
        }
    }
    for (const Word& w : kWords) {
        if (name == w.setting && value == w.value) {
            change.setting = w.id;
            change.target = w.target;
            return change;
        }
    }
    error = (value.empty() ? QuotedWord(name) + " needs a value"
                           : QuotedWord(value) + " is not a value of " + QuotedWord(name)) +
            " (" + setting->values + ")";
    return std::nullopt;
}

bool IsStateName(const std::string& name) {
    for (size_t i = 0; i < kStateNameCount; ++i)
        if (name == kStateNames[i]) return true;
    return false;
}

std::string StateValueText(const suite::PanelState& s, const std::string& name) {
    if (name == "link") return LinkText(s);
    if (name == "brightness") return std::to_string(s.brightnessPercent);
    if (name == "brightness-level") return std::to_string(s.brightnessLevel);
    if (name == "speed") return s.speed == 1 ? "power-saving" : "auto";
    if (name == "full-speed") return OnOff(s.fullSpeed);
    if (name == "lan") return OnOff(s.lan);
    if (name == "bluetooth") return OnOff(s.bluetooth);
    if (name == "camera") return OnOff(s.camera);
    if (name == "wan") return OnOff(s.wan);
    if (name == "wan-reset") return s.wanResetRunning ? "running" : "idle";
    if (name == "window") return s.windowShown ? "shown" : "hidden";
    if (name == "version") return VersionText(s);
    if (name == "power-source")
        return s.powerSource == suite::kPowerSourceBattery ? "battery"
               : s.powerSource == suite::kPowerSourceMains ? "mains"
                                                           : "unknown";
    if (name == "battery-profile") return s.profileApplied ? "applied" : "not-applied";
    return "";
}

std::string StateValueJson(const suite::PanelState& s, const std::string& name) {
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    if (name == "brightness") return std::to_string(s.brightnessPercent);
    if (name == "brightness-level") return std::to_string(s.brightnessLevel);
    if (name == "full-speed") return flag(s.fullSpeed);
    if (name == "lan") return flag(s.lan);
    if (name == "bluetooth") return flag(s.bluetooth);
    if (name == "camera") return flag(s.camera);
    if (name == "wan") return flag(s.wan);
    if (name == "wan-reset") return flag(s.wanResetRunning);
    if (name == "battery-profile") return flag(s.profileApplied);
    if (name == "version" && s.version == std::array<uint16_t, 4>{}) return "null";
    return JsonString(StateValueText(s, name));
}

std::string JsonKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c == '-') c = '_';
    return key;
}

std::string QuotedWord(const std::string& word) {
    std::string out = "\"";
    for (size_t i = 0; i < word.size(); ++i) {
        if (i == kQuotedWordMax) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(word[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out + "\"";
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

int StepPercent(int percent, Step step) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    if (step == Step::Up) return percent >= 100 ? 100 : (percent / 10 + 1) * 10;
    if (step == Step::Down) return percent <= 0 ? 0 : ((percent + 9) / 10 - 1) * 10;
    return percent;
}

}  // namespace ctl
