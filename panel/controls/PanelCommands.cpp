/*
 * Unpacks a packed request, routes it by command byte to the WAN switch, the speed controls or
 * straight to the controller, and returns the code to answer with.
 */
#include "panel/controls/PanelCommands.h"

#include "panel/link/CommandCodes.h"

namespace panel {

uint32_t PanelCommands::OnPanelCommand(uint32_t code, bool fromAgingTool) {
    const CommandCode c = SplitCommandCode(code);
    switch (c.command) {
    case ctrl::CMD_BRIGHTNESS: {
        host_.SendCommand(c.command, c.value, c.digits);
        // The sender restores the stored level from the answer later.
        const uint32_t stored = ValueOf(host_.State().brightnessLevel) & 0xFFu;
        // With 43 stored, a request for level 100 sends 100 but answers with 43 in the value byte.
        return JoinCommandCode(c.command, static_cast<uint8_t>(stored), c.digits);
    }
    case ctrl::CMD_WAN_POWER:
        wan_.OnWanPanelCommand(c.value, c.digits);
        break;
    case ctrl::CMD_SPEED_MODE:
        speed_.OnSpeedModeRequest(c.value);
        break;
    case ctrl::CMD_FULL_SPEED:
        speed_.OnFullSpeedRequest(c.value, fromAgingTool);
        break;
    default:
        host_.SendCommand(c.command, c.value, c.digits);
        break;
    }
    return code;
}

}  // namespace panel
