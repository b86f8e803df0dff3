#include "panel/controls/radios/BluetoothSwitch.h"

#include "panel/link/CommandCodes.h"
#include "panel/res/resource.h"

namespace panel {

void BluetoothSwitch::ShowBluetoothState() {
    const bool on = ValueOf(host_.State().bluetoothPower) == 1;
    host_.CheckItem(IDC_BT_ON, on);
    host_.CheckItem(IDC_BT_OFF, !on);
}

void BluetoothSwitch::SendBluetoothPower() {
    host_.SendCommand(ctrl::CMD_BT_POWER, static_cast<int>(ValueOf(host_.State().bluetoothPower)), 1);
}

void BluetoothSwitch::OnBluetoothClicked(bool on) {
    // The boxes are greyed while the LAN is off; a click forged meanwhile
    // is ignored like one on the greyed box.
    if (!lan_.LanOn()) return;
    if (host_.IsItemChecked(on ? IDC_BT_ON : IDC_BT_OFF)) return;
    host_.State().bluetoothPower = WithSetFlag(on ? 1 : 0);
    ShowBluetoothState();
    SendBluetoothPower();
    host_.SaveSettings();
}

void BluetoothSwitch::OnBluetoothReport(int value) {
    if (lan_.LanOn()) {
        host_.State().bluetoothPower = WithSetFlag(static_cast<uint32_t>(value));
    } else {
        lan_.SwitchLanOn();
        host_.State().bluetoothPower = WithSetFlag(1);
    }
    ShowBluetoothState();
    SendBluetoothPower();
    host_.SaveSettings();
    host_.ShowOsd(true, OsdBluetooth);
}

}  // namespace panel
