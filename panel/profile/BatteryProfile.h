// The battery profile: what the panel sets when the mains is unplugged, one
// entry per setting ("leave" or a value), and what it gives back when the
// mains returns. Kept in "TavWinBat.dat" beside "TavWin.dat", a small text
// file of "name=value" lines:
//   brightness=40            a setting of the profile: its value, or "leave"
//   mains.brightness=70      remembered at the unplug: given back at the replug
//   battery.brightness=40    what the unplug left it at: a setting found
//                            otherwise at the replug was changed by the user
//                            meanwhile, and keeps the user's choice
//   applied=yes              the profile is in force (the machine was last
//                            seen on battery)
// Values: brightness 0..100 (percent, as the slider), speed "auto" or
// "power-saving", the others "on" or "off". Lines the panel does not know
// are kept as they are; a file it cannot trust (a known line with a bad
// value or twice, a NUL byte, an endless line, too big) reads as "leave
// all" and is kept as "TavWinBat.dat.bad" before it is first written over.
// Portable.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace panel {

constexpr const char kBatteryProfileFileName[] = "TavWinBat.dat";
constexpr const char kBatteryProfileBadFileName[] = "TavWinBat.dat.bad";

enum class ProfileSetting : int {
    Brightness,  // slider percent 0..100
    Speed,       // 0 "auto", 1 "power-saving"
    FullSpeed,   // 0 off, 1 on
    Lan,
    Bluetooth,
    Camera,
    Wan,
};
constexpr size_t kProfileSettingCount = 7;
constexpr std::array<ProfileSetting, kProfileSettingCount> kProfileSettings{
    ProfileSetting::Brightness, ProfileSetting::Speed,  ProfileSetting::FullSpeed, ProfileSetting::Lan,
    ProfileSetting::Bluetooth,  ProfileSetting::Camera, ProfileSetting::Wan};

// "brightness", "speed", "full-speed", "lan", "bluetooth", "camera", "wan".
const char* ProfileSettingName(ProfileSetting setting);
std::optional<ProfileSetting> ProfileSettingFromName(const std::string& name);
// A value as the file and TavCtl write it ("40", "auto", "on").
std::string ProfileValueText(ProfileSetting setting, int value);
// The value of a text, case-insensitive; nothing when it is not one of the
// setting's values.
std::optional<int> ProfileValueFromText(ProfileSetting setting, const std::string& text);

// One value per setting, or none.
using ProfileValues = std::array<std::optional<int>, kProfileSettingCount>;

inline std::optional<int>& At(ProfileValues& values, ProfileSetting s) {
    return values[static_cast<size_t>(s)];
}
inline const std::optional<int>& At(const ProfileValues& values, ProfileSetting s) {
    return values[static_cast<size_t>(s)];
}

struct BatteryProfile {
    ProfileValues targets;     // none: "leave"
    ProfileValues mains;       // remembered at the unplug
    ProfileValues battery;     // left by the unplug
    bool applied = false;
    std::vector<std::string> otherLines;  // kept as read, in order
};

// The file's limits: anything bigger is not a profile. The lines kept as
// they are may take half of it (written with "\r\n"), so that a profile
// saved always reads back.
constexpr size_t kProfileFileMax = 64 * 1024;
constexpr size_t kProfileOtherLinesMax = kProfileFileMax / 2;
constexpr size_t kProfileLineMax = 1024;

struct ProfileReading {
    BatteryProfile profile;
    bool damaged = false;  // read as "leave all"; the bytes deserve a copy
};

ProfileReading ParseBatteryProfile(const std::string& text);
// Known lines first in a fixed order, then the others; "\r\n" line ends.
std::string FormatBatteryProfile(const BatteryProfile& profile);

}  // namespace panel
