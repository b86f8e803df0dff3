// Which messages the relay window hands on to the control panel.
#pragma once
#include <array>

namespace relay {

// The two WAN requests (switch on, switch off). They travel on with wParam
// and lParam untouched; every other message stays with the relay window.
constexpr std::array<unsigned, 2> kRelayedMessages{2024u, 2026u};

constexpr bool IsRelayed(unsigned message) {
    for (unsigned m : kRelayedMessages)
        if (m == message) return true;
    return false;
}

}  // namespace relay
