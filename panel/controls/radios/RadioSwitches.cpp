/*
 * Initialises the four switches and routes button clicks to them, passing true for an "ON" box and
 * false for an "OFF" box.
 */
#include "panel/controls/radios/RadioSwitches.h"
#include "panel/res/resource.h"

namespace panel {

void RadioSwitches::InitRadios() {
    lan_.InitLan();
    wan_.InitWan();
    bluetooth_.InitBluetooth();
    camera_.InitCamera();
}

bool RadioSwitches::OnButtonClicked(int id) {
    switch (id) {
        // True means that the id belongs to a switch, even if the handler then ignores the click.
        case IDC_LAN_ON: lan_.OnLanClicked(true); return true;
        case IDC_LAN_OFF: lan_.OnLanClicked(false); return true;
        case IDC_BT_ON: bluetooth_.OnBluetoothClicked(true); return true;
        case IDC_BT_OFF: bluetooth_.OnBluetoothClicked(false); return true;
        case IDC_WAN_ON: wan_.OnWanClicked(true); return true;
        case IDC_WAN_OFF: wan_.OnWanClicked(false); return true;
        case IDC_WAN_RESET: wan_.ResetWan(); return true;
        case IDC_CAMERA_ON: camera_.OnCameraClicked(true); return true;
        case IDC_CAMERA_OFF: camera_.OnCameraClicked(false); return true;
        // The camera program button ends here too, so its click must reach OnCameraButton by
        // another way.
        default: return false;
    }
}

}  // namespace panel
