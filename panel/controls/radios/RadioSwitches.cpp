#include "panel/controls/radios/RadioSwitches.h"

namespace panel {

void RadioSwitches::InitRadios() {
    lan_.InitLan();
    wan_.InitWan();
    bluetooth_.InitBluetooth();
    camera_.InitCamera();
}

bool RadioSwitches::OnButtonClicked(int id) {
    switch (id) {
        case LanSwitch::kOnBoxId: lan_.OnLanClicked(true); return true;
        case LanSwitch::kOffBoxId: lan_.OnLanClicked(false); return true;
        case BluetoothSwitch::kOnBoxId: bluetooth_.OnBluetoothClicked(true); return true;
        case BluetoothSwitch::kOffBoxId: bluetooth_.OnBluetoothClicked(false); return true;
        case WanSwitch::kOnBoxId: wan_.OnWanClicked(true); return true;
        case WanSwitch::kOffBoxId: wan_.OnWanClicked(false); return true;
        case WanSwitch::kResetButtonId: wan_.ResetWan(); return true;
        case CameraSwitch::kOnBoxId: camera_.OnCameraClicked(true); return true;
        case CameraSwitch::kOffBoxId: camera_.OnCameraClicked(false); return true;
        default: return false;
    }
}

bool RadioSwitches::OnTimer(int id) {
    switch (id) {
        case WanSwitch::kResetOffTimerId: wan_.OnWanResetOffTimer(); return true;
        case WanSwitch::kResetOnTimerId: wan_.OnWanResetOnTimer(); return true;
        case LanSwitch::kLinkPollTimerId: lan_.PollLanLink(); return true;
        default: return false;
    }
}

}  // namespace panel
