// Bluetooth: the "ON"/"OFF" boxes 1032/1033 and `CMD_BT_POWER`. Bluetooth
// works only while the wireless LAN is on: its boxes follow the LAN state,
// and a controller report while the LAN is off switches the LAN on first.
//
// Called by the panel dialog:
//   InitBluetooth                   start-up step "Bluetooth init" (after WAN init)
//   OnBluetoothClicked(true/false)  BN_CLICKED of 1032 ("ON") / 1033 ("OFF")
//   OnBluetoothReport               controller message "@BT(" (ctrl::PanelActions)
//   SendBluetoothPower              state push, when it sends `bluetoothPower`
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
    // Click on "ON" (true) or "OFF" (false); nothing when it is checked.
    void OnBluetoothClicked(bool on);
    // The controller's Bluetooth state, stored as it comes and echoed back;
    // while the LAN is off the LAN is switched on and Bluetooth becomes 1.
    void OnBluetoothReport(int value);

private:
    ControlsHost& host_;
    LanSwitch& lan_;
};

}  // namespace panel
