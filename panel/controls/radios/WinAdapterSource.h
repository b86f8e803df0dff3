// The adapter list of the IP helper (GetAdaptersInfo) behind AdapterSource.
#pragma once
#include "panel/controls/radios/AdapterAddresses.h"

namespace panel {

class WinAdapterSource : public AdapterSource {
public:
    // First asks with a 640-byte buffer, then once more with the size the
    // IP helper reports when that is too small. Keeps the first five.
    bool ReadAdapters(std::vector<AdapterAddress>& adapters) override;
};

}  // namespace panel
