// The four radio and device switches of the panel together: LAN (with the
// link poll and the adapter's device events), Bluetooth, WAN (with its reset
// cycle) and the camera, in the start-up order of the dialog.
//
// Called by the panel dialog:
//   InitRadios        start-up, right after InitBrightnessSlider: LAN, WAN,
//                     Bluetooth and camera init, in this order
//   OnButtonClicked   BN_CLICKED of 1013, 1014, 1015, 1032..1037 (true when
//                     the id was one of them)
//   OnTimer           WM_TIMER 114, 115, 116 (true when the id was one of them)
// and the single switches through Lan(), Bluetooth(), Wan(), Camera().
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

    void InitRadios();
    bool OnButtonClicked(int id);
    bool OnTimer(int id);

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
