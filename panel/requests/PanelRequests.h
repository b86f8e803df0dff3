// The panel's side of the request interface: a list of (setting, target)
// pairs carried out one after the other through the very operations the
// panel's controls use for a click, a list choice or a slider move, so the
// controller, "TavWin.dat", the on-screen display and the controls stay as
// they would after the user's own hand. Idempotent: a setting already at
// its target changes nothing, and nothing toggles. A setting whose control
// cannot be used now (greyed, hidden, held by the WAN reset cycle) is
// refused with the rule that forbids it, and nothing is done for it while
// the panel is starting or its controller link is not synchronised.
// Portable: the window is reached through ControlsHost and PanelVisibility.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "common/PanelRequest.h"
#include "panel/controls/ControlsHost.h"
#include "panel/controls/brightness/BrightnessControl.h"
#include "panel/controls/radios/RadioSwitches.h"
#include "panel/controls/speed/SpeedControls.h"

namespace panel {

// The panel's own window, shown or hidden to the notification area.
class PanelVisibility {
public:
    virtual ~PanelVisibility() = default;
    virtual bool IsPanelShown() const = 0;
    // As the tray icon's click shows it, and as Esc hides it.
    virtual void SetPanelShown(bool shown) = 0;
};

// Whether the panel can act on the hardware now.
enum class Readiness {
    Starting,         // the start-up has not finished (a box may hold it)
    NotSynchronised,  // the controller link is not open, not yet synchronised, or lost
    Ready,
};

class PanelRequests {
public:
    PanelRequests(ControlsHost& host, BrightnessControl& brightness, SpeedControls& speed,
                  RadioSwitches& radios, PanelVisibility& window)
        : host_(host), brightness_(brightness), speed_(speed), radios_(radios), window_(window) {}
    PanelRequests(const PanelRequests&) = delete;
    PanelRequests& operator=(const PanelRequests&) = delete;

    // Each target in order; one result per target, in the same order. While
    // not Ready every target is refused with the reason, and nothing changes.
    std::vector<suite::SettingResult> ApplyTargets(const std::vector<suite::SettingTarget>& targets,
                                                   Readiness readiness);

    // A request read from another program, reached at tick `now`: nullopt
    // when its deadline has passed (dropped unseen, since its asker has given
    // up). A request that arrives while another is being carried out (the
    // panel waits on a window inside it) is refused as Busy, untouched.
    std::optional<suite::PanelAnswer> Handle(const suite::PanelRequest& request, uint32_t now,
                                             Readiness readiness);

    // The whole state as the controls hold it.
    suite::PanelState State(Readiness readiness) const;

    // The panel's file version, given once at start-up.
    void SetVersion(const std::array<uint16_t, 4>& version) { version_ = version; }

private:
    suite::SettingResult Apply(const suite::SettingTarget& target);
    // The setting's value now, in the request's terms.
    int32_t Current(suite::SettingId setting) const;

    ControlsHost& host_;
    BrightnessControl& brightness_;
    SpeedControls& speed_;
    RadioSwitches& radios_;
    PanelVisibility& window_;
    std::array<uint16_t, 4> version_{};
    bool handling_ = false;
};

}  // namespace panel
