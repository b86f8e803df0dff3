/*
 * Carries the battery profile into the request operation by translating each ProfileSetting into
 * the SettingId that PanelRequests understands. Reads take a new state snapshot per call and pick
 * one field from it; changes go over as a single ordered batch. Readiness is asked anew for each
 * call, so no link state is kept here.
 */
#include "panel/profile/RequestProfileTarget.h"

namespace panel {

suite::SettingId RequestSettingOf(ProfileSetting setting) {
    switch (setting) {
    case ProfileSetting::Brightness: return suite::SettingId::Brightness;
    case ProfileSetting::Speed: return suite::SettingId::Speed;
    case ProfileSetting::FullSpeed: return suite::SettingId::FullSpeed;
    case ProfileSetting::Lan: return suite::SettingId::Lan;
    case ProfileSetting::Bluetooth: return suite::SettingId::Bluetooth;
    case ProfileSetting::Camera: return suite::SettingId::Camera;
    case ProfileSetting::Wan: return suite::SettingId::Wan;
    }
    // Reached only by a value outside the enumerators above.
    return suite::SettingId::Brightness;
}

int RequestProfileTarget::Current(ProfileSetting setting) const {
    const suite::PanelState s = requests_.State(readiness_());
    switch (setting) {
    case ProfileSetting::Brightness: return static_cast<int>(s.brightnessPercent);
    // Switches and modes are flattened to int so that they compare directly with a ProfileChange
    // value.
    case ProfileSetting::Speed: return static_cast<int>(s.speed);
    case ProfileSetting::FullSpeed: return s.fullSpeed ? 1 : 0;
    case ProfileSetting::Lan: return s.lan ? 1 : 0;
    case ProfileSetting::Bluetooth: return s.bluetooth ? 1 : 0;
    case ProfileSetting::Camera: return s.camera ? 1 : 0;
    case ProfileSetting::Wan: return s.wan ? 1 : 0;
    }
    return 0;
}

std::vector<suite::SettingOutcome> RequestProfileTarget::Apply(const std::vector<ProfileChange>& changes) {
    std::vector<suite::SettingTarget> targets;
    for (const ProfileChange& c : changes) targets.push_back({RequestSettingOf(c.setting), c.value});
    std::vector<suite::SettingOutcome> outcomes;
    // ApplyTargets gives one result per target in order, so outcome i belongs to changes[i]; the
    // refusal reason is dropped here.
    for (const suite::SettingResult& r : requests_.ApplyTargets(targets, readiness_())) outcomes.push_back(r.outcome);
    return outcomes;
}

}  // namespace panel
