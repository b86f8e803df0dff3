/*
 * Converts the battery profile between the text of its file and a BatteryProfile. Reading cuts the
 * text into lines and hands each to ReadKnownLine, which fills one slot of the profile, passes the
 * line back to be kept as it is, or rejects it; one rejected line discards the whole reading.
 * ProfileValueText and ProfileValueFromText are counterparts: a value word changed in one must
 * change in the other, or a saved file reads as damaged.
 */
#include "panel/profile/BatteryProfile.h"

#include <cctype>

namespace panel {

namespace {

struct SettingInfo {
    ProfileSetting setting;
    const char* name;
};
// The names must stay lower case: ProfileSettingFromName lowers the text it is given and then
// compares exactly.
constexpr SettingInfo kNames[] = {
    {ProfileSetting::Brightness, "brightness"}, {ProfileSetting::Speed, "speed"},
    {ProfileSetting::FullSpeed, "full-speed"},  {ProfileSetting::Lan, "lan"},
    {ProfileSetting::Bluetooth, "bluetooth"},   {ProfileSetting::Camera, "camera"},
    {ProfileSetting::Wan, "wan"},
};

constexpr const char kLeave[] = "leave";
constexpr const char kMainsPrefix[] = "mains.";
constexpr const char kBatteryPrefix[] = "battery.";
constexpr const char kApplied[] = "applied";
constexpr int kPercentMax = 100;

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for most negative values, which a byte above 127
    // gives where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "0".."100", at most three digits.
std::optional<int> Percent(const std::string& text) {
    // The length limit keeps the sum at 999 at most, so it cannot overflow. "007" passes as 7;
    // "101", "-5" and an empty text do not pass.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kPercentMax) return std::nullopt;
    return value;
}

// The lines of `text` without their line ends ("\n", "\r\n"); false when a
// line is longer than a profile's line may be.
bool SplitLines(const std::string& text, std::vector<std::string>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        // One '\r' goes with the line end and does not count towards the length. "a\r\n\r\nb"
        // gives "a", "" and "b"; a line end at the very end of the text adds no empty line.
        if (stop > start && text[stop - 1] == '\r') --stop;
        if (stop - start > kProfileLineMax) return false;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return true;
}

// Sets `slot` once; false when it already had a value.
bool SetOnce(std::optional<int>& slot, int value) {
    if (slot) return false;
    slot = value;
    return true;
}

enum class LineKind { Other, Good, Bad };

// Cuts the line at its first '=' and lets the name decide: an unknown name makes the line Other
// whatever its value, while a known one with a bad or repeated value makes it Bad.
// "mains.brightness=70" puts 70 into the brightness slot of profile.mains.
LineKind ReadKnownLine(const std::string& line, BatteryProfile& profile, bool& appliedSeen) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return LineKind::Other;
    const std::string name = Lower(Trimmed(line.substr(0, equals)));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (name == kApplied) {
        if (appliedSeen) return LineKind::Bad;
        appliedSeen = true;
        const std::string v = Lower(value);
        if (v != "yes" && v != "no") return LineKind::Bad;
        profile.applied = v == "yes";
        return LineKind::Good;
    }
    ProfileValues* values = &profile.targets;
    std::string settingName = name;
    if (StartsWith(name, kMainsPrefix)) {
        values = &profile.mains;
        // sizeof counts the closing NUL, hence the - 1: 6 for "mains.".
        settingName = name.substr(sizeof kMainsPrefix - 1);
    } else if (StartsWith(name, kBatteryPrefix)) {
        values = &profile.battery;
        settingName = name.substr(sizeof kBatteryPrefix - 1);
    }
    const std::optional<ProfileSetting> setting = ProfileSettingFromName(settingName);
    if (!setting) return LineKind::Other;
    // Only a target can be "leave"; "mains.lan=leave" goes on to ProfileValueFromText and is Bad.
    if (values == &profile.targets && Lower(value) == kLeave) {
        // "leave" once, like any value.
        if (At(*values, *setting)) return LineKind::Bad;
        // No value text parses to a negative number, so -1 cannot be mistaken for one. It fills
        // the slot, so a later "brightness=40" fails in SetOnce.
        At(*values, *setting) = -1;
        return LineKind::Good;
    }
    const std::optional<int> v = ProfileValueFromText(*setting, value);
    if (!v || !SetOnce(At(*values, *setting), *v)) return LineKind::Bad;
    return LineKind::Good;
}

}  // namespace

const char* ProfileSettingName(ProfileSetting setting) {
    for (const SettingInfo& info : kNames)
        if (info.setting == setting) return info.name;
    return "";
}

std::optional<ProfileSetting> ProfileSettingFromName(const std::string& name) {
    const std::string lower = Lower(name);
    for (const SettingInfo& info : kNames)
        if (lower == info.name) return info.setting;
    return std::nullopt;
}

std::string ProfileValueText(ProfileSetting setting, int value) {
    switch (setting) {
    case ProfileSetting::Brightness:
        return std::to_string(value);
    case ProfileSetting::Speed:
        return value == 1 ? "power-saving" : "auto";
    default:
        return value == 1 ? "on" : "off";
    }
}

std::optional<int> ProfileValueFromText(ProfileSetting setting, const std::string& text) {
    const std::string lower = Lower(text);
    switch (setting) {
    case ProfileSetting::Brightness: {
        std::string digits = lower;
        // One percent sign may follow: "40%" gives 40, while "%" leaves an empty text, which
        // Percent refuses.
        if (!digits.empty() && digits.back() == '%') digits.pop_back();
        return Percent(digits);
    }
    case ProfileSetting::Speed:
        if (lower == "auto") return 0;
        if (lower == "power-saving") return 1;
        return std::nullopt;
    default:
        if (lower == "on") return 1;
        if (lower == "off") return 0;
        return std::nullopt;
    }
}

ProfileReading ParseBatteryProfile(const std::string& text) {
    ProfileReading reading;
    std::vector<std::string> lines;
    const bool fits = text.size() <= kProfileFileMax && text.find('\0') == std::string::npos &&
                      SplitLines(text, lines);
    if (!fits) {
        reading.damaged = true;
        return reading;
    }
    BatteryProfile& profile = reading.profile;
    bool appliedSeen = false;
    size_t otherBytes = 0;
    for (const std::string& line : lines) {
        switch (ReadKnownLine(line, profile, appliedSeen)) {
        case LineKind::Other:
            // The 2 is for the "\r\n" that FormatBatteryProfile puts after the line, even when the
            // file had a bare "\n": a 10-byte line counts 12, an empty one 2.
            otherBytes += line.size() + 2;
            if (otherBytes > kProfileOtherLinesMax) {
                // Drops the settings already read as well, so a damaged reading carries an empty
                // profile, not half of one.
                reading = ProfileReading{};
                reading.damaged = true;
                return reading;
            }
            profile.otherLines.push_back(line);
            break;
        case LineKind::Good:
            break;
        case LineKind::Bad:
            reading = ProfileReading{};
            reading.damaged = true;
            return reading;
        }
    }
    // "leave" was held as -1 only to see it twice.
    for (std::optional<int>& target : profile.targets)
        if (target && *target < 0) target.reset();
    return reading;
}

std::string FormatBatteryProfile(const BatteryProfile& profile) {
    std::string text;
    const auto line = [&text](const std::string& name, const std::string& value) {
        text += name;
        text += '=';
        text += value;
        text += "\r\n";
    };
    for (ProfileSetting s : kProfileSettings) {
        const std::optional<int>& target = At(profile.targets, s);
        line(ProfileSettingName(s), target ? ProfileValueText(s, *target) : kLeave);
    }
    line(kApplied, profile.applied ? "yes" : "no");
    for (ProfileSetting s : kProfileSettings) {
        // An empty slot gets no line here: "leave" would be read back as Bad under these prefixes.
        if (const std::optional<int>& v = At(profile.mains, s))
            line(std::string(kMainsPrefix) + ProfileSettingName(s), ProfileValueText(s, *v));
        if (const std::optional<int>& v = At(profile.battery, s))
            line(std::string(kBatteryPrefix) + ProfileSettingName(s), ProfileValueText(s, *v));
    }
    // Kept lines that stood between known ones move below them at the first save; their order
    // among themselves stays.
    for (const std::string& other : profile.otherLines) {
        text += other;
        text += "\r\n";
    }
    return text;
}

}  // namespace panel
