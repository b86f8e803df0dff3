// Bluetooth: its "ON"/"OFF" boxes and `CMD_BT_POWER`. Bluetooth works only
// while the wireless LAN is on: its boxes follow the LAN state, and a
// controller report while the LAN is off switches the LAN on first.
#pragma once
#include "panel/controls/ControlsHost.h"
#include "panel/controls/radios/LanSwitch.h"

namespace panel {

class BluetoothSwitch {
public:

    BluetoothSwitch(ControlsHost& host, LanSwitch& lan) : host_(host), lan_(lan) {}

    void InitBluetooth() { ShowBluetoothState(); }
    // "ON" checked exactly when `bluetoothPower` is 1.
    void ShowBluetoothState();
    // `CMD_BT_POWER` with `bluetoothPower` (1 digit).
    void SendBluetoothPower();
    // Click on "ON" (true) or "OFF" (false); nothing when it is checked or
    // while the LAN is off (the boxes are greyed).
    void OnBluetoothClicked(bool on);
    // The controller's Bluetooth state, stored as it comes and echoed back;
    // while the LAN is off the LAN is switched on and Bluetooth becomes 1.
    void OnBluetoothReport(int value);

private:
    ControlsHost& host_;
    LanSwitch& lan_;
};

}  // namespace panel
