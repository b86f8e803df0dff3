// When the mains is unplugged the panel applies the battery profile, and
// when it returns it gives back what it remembered, except a setting the
// user changed meanwhile (found set otherwise than the unplug left it: the
// user's latest choice stands).
//
// The rule goes by state, not by event, so that a restart, a loose plug and
// a link that synchronises late all come out right: the profile's file says
// whether the profile is in force ("applied"); whenever the power source
// may have changed (a status broadcast, then a pause in which further
// broadcasts only start the pause again; the link synchronised; the start)
// the switch reads the source and brings "applied" in line with it. An
// unknown source changes nothing; nothing is done while the controller link
// is not synchronised. Portable.
#pragma once
#include <vector>

#include "common/PanelRequest.h"
#include "panel/profile/BatteryProfile.h"
#include "panel/profile/BatteryProfileStore.h"

namespace panel {

enum class PowerSource { Unknown, Mains, Battery };

// The machine's power source (the system's power status).
class PowerStatusSource {
public:
    virtual ~PowerStatusSource() = default;
    virtual PowerSource Read() = 0;
};

struct ProfileChange {
    ProfileSetting setting;
    int value;
};

// The panel as the profile sets it: the settings' values now, and the one
// way the panel sets them (the request operation: the controller, the
// settings file and the controls kept together).
class ProfileTarget {
public:
    virtual ~ProfileTarget() = default;
    virtual bool Synchronised() const = 0;
    // The setting's value now, in the profile's units.
    virtual int Current(ProfileSetting setting) const = 0;
    // Carries the changes out in order; one outcome per change.
    virtual std::vector<suite::SettingOutcome> Apply(const std::vector<ProfileChange>& changes) = 0;
};

// The order in which changes are asked for: a setting another one needs is
// set before it (LAN on before Bluetooth, "auto" before Full Speed) and
// taken away after it (Bluetooth before LAN off, Full Speed before
// "power-saving"), since the panel refuses a setting whose control is
// greyed.
std::vector<ProfileChange> OrderedChanges(const ProfileValues& values);

class BatterySwitch {
public:
    BatterySwitch(BatteryProfileStore& store, PowerStatusSource& power, ProfileTarget& target)
        : store_(store), power_(power), target_(target) {}

    // Brings the settings in line with the power source now (see above).
    // Called after the pause that follows a status broadcast, when the link
    // becomes synchronised and at the start.
    void Settle();

    // The profile's targets changed (the dialog, TavCtl); what the switch
    // remembers stays. While the profile is in force the new targets apply
    // at once, a setting first named now remembered for the mains. False
    // when the file could not be written.
    bool ChangeProfile(const ProfileValues& targets);

    // The source seen by the last Settle (Unknown before).
    PowerSource source() const { return source_; }
    bool applied() const { return store_.profile().applied; }

private:
    void ApplyProfile(BatteryProfile& profile);
    void GiveBack(BatteryProfile& profile);

    BatteryProfileStore& store_;
    PowerStatusSource& power_;
    ProfileTarget& target_;
    PowerSource source_ = PowerSource::Unknown;
};

}  // namespace panel
