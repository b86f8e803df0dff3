// What the "On battery" dialog shows: one list per setting whose first
// entry is "Leave" and whose others are the setting's values as the main
// dialog names them, and the line that says where the machine's power comes
// from now. Portable.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "panel/profile/BatterySwitch.h"

namespace panel {

struct ProfileChoice {
    std::string text;
    std::optional<int> value;  // none: "Leave"
};

// The entries of `setting`'s list; a brightness the file holds that is not
// a step of ten gets an entry of its own, in order.
std::vector<ProfileChoice> ProfileChoices(ProfileSetting setting, std::optional<int> target);
// The entry that shows `target` (0, "Leave", when it is none or not listed).
int ProfileChoiceIndex(const std::vector<ProfileChoice>& choices, std::optional<int> target);
// The row labels, in profile order.
const char* ProfileRowLabel(ProfileSetting setting);
std::string PowerSourceText(PowerSource source, bool applied);

}  // namespace panel
