/*
 * Applies the address rule to a list that has already been read, without asking the system itself.
 */
#include "panel/controls/radios/AdapterAddresses.h"

namespace panel {

bool WirelessAdapterHasAddress(const std::vector<AdapterAddress>& adapters) {
    int examined = 0;
    for (const AdapterAddress& a : adapters) {
        // The count rises before the description is tested, so adapters that do not match use up
        // the limit too.
        if (examined++ == kAdaptersExamined) break;
        if (a.description.find(kWirelessAdapterDescription) == std::string::npos) continue;
        return !a.ipAddress.empty() && !a.ipMask.empty() && a.ipAddress != "0.0.0.0";
    }
    return false;
}

}  // namespace panel
