// The battery profile in the request interface: a request that reads or
// changes the profile's entries (RequestOp::ProfileGet, ProfileSet), and
// the power source, whether the profile is in force and its entries in
// every answer's state. Portable.
#pragma once
#include <optional>

#include "common/PanelRequest.h"
#include "panel/profile/BatterySwitch.h"
#include "panel/requests/PanelRequests.h"

namespace panel {

class ProfileRequests {
public:
    ProfileRequests(BatterySwitch& rules, const BatteryProfileStore& store, PowerStatusSource& power,
                    PanelRequests& requests)
        : rules_(rules), store_(store), power_(power), requests_(requests) {}

    static bool IsProfileOp(suite::RequestOp op) {
        return op == suite::RequestOp::ProfileGet || op == suite::RequestOp::ProfileSet;
    }

    // The profile's part of the state.
    void FillState(suite::PanelState& state) const;

    // A profile request reached at tick `now`: nullopt when its deadline
    // has passed. Each entry of a ProfileSet is done (the profile changed
    // and was saved), already so, or refused as NotSaved; the changed
    // profile applies at once while it is in force (through the request
    // operation, so only while the link is synchronised).
    std::optional<suite::PanelAnswer> Handle(const suite::PanelRequest& request, uint32_t now,
                                             Readiness readiness);

private:
    BatterySwitch& rules_;
    const BatteryProfileStore& store_;
    PowerStatusSource& power_;
    PanelRequests& requests_;
};

}  // namespace panel
