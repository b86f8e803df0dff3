// Whether the wireless LAN adapter has obtained a network address: the
// adapter list of the IP helper (through AdapterSource) and the rule that
// reads it.
#pragma once
#include <string>
#include <vector>

namespace panel {

// What the panel reads of one network adapter.
struct AdapterAddress {
    std::string description;
    std::string ipAddress;  // first address of the adapter, "" when none
    std::string ipMask;     // its mask
};

// The adapter list in the system's order.
class AdapterSource {
public:
    virtual ~AdapterSource() = default;
    // False when the list could not be read.
    virtual bool ReadAdapters(std::vector<AdapterAddress>& adapters) = 0;
};

constexpr char kWirelessAdapterDescription[] = "Marvell sd8686 Wireless LAN SDIO Adapter";
// Adapters examined, from the start of the list.
constexpr int kAdaptersExamined = 5;

// Among the first five adapters, the first whose description contains the
// wireless adapter's (case-sensitive) decides: true when its address and
// mask are both non-empty and the address is not "0.0.0.0".
bool WirelessAdapterHasAddress(const std::vector<AdapterAddress>& adapters);

}  // namespace panel
