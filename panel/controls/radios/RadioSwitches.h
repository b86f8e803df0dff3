// The four radio and device switches of the panel together: LAN (with the
// link poll and the adapter's device events), Bluetooth, WAN (with its reset
// cycle) and the camera.
#pragma once
#include "panel/controls/ControlsHost.h"
#include "panel/controls/radios/AdapterAddresses.h"
#include "panel/controls/radios/BluetoothSwitch.h"
#include "panel/controls/radios/CameraSwitch.h"
#include "panel/controls/radios/LanSwitch.h"
#include "panel/controls/radios/WanSwitch.h"

namespace panel {

class RadioSwitches {
public:
    RadioSwitches(ControlsHost& host, AdapterSource& adapters)
        : lan_(host, adapters), bluetooth_(host, lan_), wan_(host), camera_(host) {}
    RadioSwitches(const RadioSwitches&) = delete;
    RadioSwitches& operator=(const RadioSwitches&) = delete;

    // LAN, WAN, Bluetooth and camera, in this order.
    void InitRadios();
    // A click on one of the switches' boxes or the WAN reset button; false
    // for any other id.
    bool OnButtonClicked(int id);

    LanSwitch& Lan() { return lan_; }
    BluetoothSwitch& Bluetooth() { return bluetooth_; }
    WanSwitch& Wan() { return wan_; }
    CameraSwitch& Camera() { return camera_; }

private:
    LanSwitch lan_;
    BluetoothSwitch bluetooth_;
    WanSwitch wan_;
    CameraSwitch camera_;
};

}  // namespace panel
