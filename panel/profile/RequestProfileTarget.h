// The battery profile's way into the panel: the request operation, the one
// that brings settings to targets as a click does (controller, settings
// file, controls), refusing what a greyed control would and everything
// while the controller link is not synchronised. Portable.
#pragma once
#include <functional>

#include "panel/profile/BatterySwitch.h"
#include "panel/requests/PanelRequests.h"

namespace panel {

class RequestProfileTarget : public ProfileTarget {
public:
    RequestProfileTarget(PanelRequests& requests, std::function<Readiness()> readiness)
        : requests_(requests), readiness_(std::move(readiness)) {}

    bool Synchronised() const override { return readiness_() == Readiness::Ready; }
    int Current(ProfileSetting setting) const override;
    std::vector<suite::SettingOutcome> Apply(const std::vector<ProfileChange>& changes) override;

private:
    PanelRequests& requests_;
    std::function<Readiness()> readiness_;
};

// The request's name of a profile setting.
suite::SettingId RequestSettingOf(ProfileSetting setting);

}  // namespace panel
