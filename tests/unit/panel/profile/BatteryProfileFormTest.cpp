// The "On battery" dialog's lists: "Leave" first, the values as the main
// dialog names them, and a brightness of the file that is no step of ten
// shown as it is rather than lost.
#include <gtest/gtest.h>

#include "panel/profile/BatteryProfileForm.h"

using namespace panel;

namespace {

std::vector<std::string> Texts(const std::vector<ProfileChoice>& choices) {
    std::vector<std::string> texts;
    for (const ProfileChoice& c : choices) texts.push_back(c.text);
    return texts;
}

TEST(BatteryProfileForm, ListsAndTheEntryOfEachTarget) {
    struct Case {
        ProfileSetting setting;
        std::optional<int> target;
        std::vector<std::string> texts;
        int index;
    };
    const Case cases[] = {
        {ProfileSetting::Speed, std::nullopt, {"Leave", "Auto", "Power Saving"}, 0},
        {ProfileSetting::Speed, 1, {"Leave", "Auto", "Power Saving"}, 2},
        {ProfileSetting::Wan, 0, {"Leave", "ON", "OFF"}, 2},
        {ProfileSetting::FullSpeed, 1, {"Leave", "ON", "OFF"}, 1},
        {ProfileSetting::Brightness, 30,
         {"Leave", "0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"}, 4},
        {ProfileSetting::Brightness, 35,
         {"Leave", "0%", "10%", "20%", "30%", "35%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"}, 5},
        {ProfileSetting::Brightness, 5,
         {"Leave", "0%", "5%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<ProfileChoice> choices = ProfileChoices(c.setting, c.target);
        EXPECT_EQ(Texts(choices), c.texts) << ProfileSettingName(c.setting);
        EXPECT_EQ(ProfileChoiceIndex(choices, c.target), c.index) << ProfileSettingName(c.setting);
        EXPECT_EQ(choices[static_cast<size_t>(c.index)].value, c.target);
    }
}

}  // namespace
