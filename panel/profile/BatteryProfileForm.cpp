/*
 * Supplies the texts and list entries for the battery profile's dialog. ProfileChoices builds a
 * setting's list and ProfileChoiceIndex finds the entry to select in it; both need the same
 * target, since a brightness between two steps is listed only when it is the target.
 */
#include "panel/profile/BatteryProfileForm.h"

namespace panel {

std::vector<ProfileChoice> ProfileChoices(ProfileSetting setting, std::optional<int> target) {
    std::vector<ProfileChoice> choices{{"Leave", std::nullopt}};
    switch (setting) {
    case ProfileSetting::Brightness:
        for (int percent = 0; percent <= 100; percent += 10) {
            // A target between two steps goes in just before the higher one: 45 is added at
            // percent 50, after "40%". A target of 40 fails the test both at 40 and at 50, so a
            // step is not listed twice.
            if (target && *target > percent - 10 && *target < percent)
                choices.push_back({std::to_string(*target) + "%", *target});
            choices.push_back({std::to_string(percent) + "%", percent});
        }
        break;
    case ProfileSetting::Speed:
        choices.push_back({"Auto", 0});
        choices.push_back({"Power Saving", 1});
        break;
    default:
        choices.push_back({"ON", 1});
        choices.push_back({"OFF", 0});
        break;
    }
    return choices;
}

int ProfileChoiceIndex(const std::vector<ProfileChoice>& choices, std::optional<int> target) {
    // Two empty optionals compare equal, so a target of none matches the "Leave" entry.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == target) return static_cast<int>(i);
    return 0;
}

const char* ProfileRowLabel(ProfileSetting setting) {
    switch (setting) {
    case ProfileSetting::Brightness:
        return "LCD Brightness";
    case ProfileSetting::Speed:
        return "Speed";
    case ProfileSetting::FullSpeed:
        return "Full Speed";
    case ProfileSetting::Lan:
        return "LAN";
    case ProfileSetting::Bluetooth:
        return "Bluetooth";
    case ProfileSetting::Camera:
        return "Camera";
    case ProfileSetting::Wan:
        return "WAN";
    }
    return "";
}

std::string PowerSourceText(PowerSource source, bool applied) {
    switch (source) {
    case PowerSource::Battery:
        // On battery the profile may still be waiting, as Settle applies nothing until the link is
        // synchronised.
        return applied ? "On battery now: these settings are in force." : "On battery now.";
    case PowerSource::Mains:
        return "On mains power now: these settings apply when it is unplugged.";
    case PowerSource::Unknown:
        break;
    }
    return "Power source unknown: nothing is switched.";
}

}  // namespace panel
