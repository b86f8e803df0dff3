/*
 * Decides when the battery profile takes hold and carries it out through ProfileTarget. Settle
 * compares the power source with the stored applied flag and runs ApplyProfile or GiveBack on a
 * copy of the profile, which it then saves; when the two agree it changes no setting, so it may be
 * called repeatedly. ApplyProfile notes a setting's value before and after the change, and
 * GiveBack works from those two notes.
 */
#include "panel/profile/BatterySwitch.h"

namespace panel {

std::vector<ProfileChange> OrderedChanges(const ProfileValues& values) {
    std::vector<ProfileChange> changes;
    const auto add = [&](ProfileSetting s, bool when) {
        const std::optional<int>& v = At(values, s);
        if (v && when) changes.push_back({s, *v});
    };
    const auto on = [&](ProfileSetting s) { return At(values, s).value_or(0) == 1; };
    // LAN and Speed are added at two places under opposite conditions, so each comes up once at
    // most. LAN on, Bluetooth on and power-saving come out in that order.
    add(ProfileSetting::Lan, on(ProfileSetting::Lan));
    add(ProfileSetting::Speed, !on(ProfileSetting::Speed));  // auto
    add(ProfileSetting::Brightness, true);
    add(ProfileSetting::Wan, true);
    add(ProfileSetting::Camera, true);
    add(ProfileSetting::FullSpeed, true);
    add(ProfileSetting::Bluetooth, true);
    add(ProfileSetting::Lan, !on(ProfileSetting::Lan));
    add(ProfileSetting::Speed, on(ProfileSetting::Speed));  // power-saving
    return changes;
}

void BatterySwitch::Settle() {
    const PowerSource now = power_.Read();
    if (now == PowerSource::Unknown) return;
    source_ = now;
    if (!target_.Synchronised()) return;  // the synchronisation settles it
    BatteryProfile profile = store_.profile();
    if (now == PowerSource::Battery && !profile.applied) {
        ApplyProfile(profile);
        profile.applied = true;
    } else if (now == PowerSource::Mains && profile.applied) {
        GiveBack(profile);
    } else {
        return;
    }
    store_.Save(profile);
}

bool BatterySwitch::ChangeProfile(const ProfileValues& targets) {
    BatteryProfile profile = store_.profile();
    profile.targets = targets;
    if (profile.applied && source_ == PowerSource::Battery && target_.Synchronised())
        ApplyProfile(profile);
    return store_.Save(profile);
}

void BatterySwitch::ApplyProfile(BatteryProfile& profile) {
    const std::vector<ProfileChange> changes = OrderedChanges(profile.targets);
    std::vector<bool> newlyRemembered;
    for (const ProfileChange& c : changes) {
        std::optional<int>& mains = At(profile.mains, c.setting);
        newlyRemembered.push_back(!mains);
        // A value already remembered stays: with 70 from the mains and 40 in force, a new target
        // of 30 must not make 40 the value to give back.
        if (!mains) mains = target_.Current(c.setting);
    }
    const std::vector<suite::SettingOutcome> outcomes = target_.Apply(changes);
    for (size_t i = 0; i < changes.size(); ++i) {
        const ProfileSetting s = changes[i].setting;
        const bool refused = i >= outcomes.size() || outcomes[i] == suite::SettingOutcome::Refused;
        if (!refused) {
            // Read back from the target, because GiveBack compares this with Current to spot the
            // user's change.
            At(profile.battery, s) = target_.Current(s);
        } else if (newlyRemembered[i]) {
            // Not changed: nothing to give back.
            At(profile.mains, s).reset();
        }
    }
}

void BatterySwitch::GiveBack(BatteryProfile& profile) {
    ProfileValues back;
    for (ProfileSetting s : kProfileSettings) {
        const std::optional<int>& mains = At(profile.mains, s);
        const std::optional<int>& left = At(profile.battery, s);
        // Remembered 70, left at 40: a reading of 40 gives 70 back, a reading of 55 stays.
        if (mains && left && target_.Current(s) == *left) At(back, s) = mains;
    }
    // A setting refused now keeps the value it has: the user's, or one the
    // panel's own rules hold it at.
    target_.Apply(OrderedChanges(back));
    // Cleared whatever Apply answered, so the next unplug remembers afresh.
    profile.mains = ProfileValues{};
    profile.battery = ProfileValues{};
    profile.applied = false;
}

}  // namespace panel
