// Which messages the relay window hands on to the control panel.
#pragma once
#include <array>

#include "common/SuiteWindows.h"

namespace relay {

// The two WAN requests (switch on, switch off). They travel on with wParam
// and lParam untouched; every other message stays with the relay window.
constexpr std::array<unsigned, 2> kRelayedMessages{WM_WAN_ON, WM_WAN_OFF};

// How long a request may wait for the panel. A panel that takes longer, or
// has stopped answering, loses the request; the relay and its sender go on.
constexpr unsigned kRelayTimeLimitMs = 3000;

constexpr bool IsRelayed(unsigned message) {
    for (unsigned m : kRelayedMessages)
        if (m == message) return true;
    return false;
}

}  // namespace relay
