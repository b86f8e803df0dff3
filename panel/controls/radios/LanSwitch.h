// Wireless LAN: the "ON"/"OFF" boxes 1034/1035, the power-save list 1030,
// the status texts 1028, 1031 and 1041, and the two outside tools: devcon
// enables or disables the SDIO adapter, and once the enabled adapter has an
// address one of two batch files sets its power-save mode (link poll on
// timer 116, every 10 s).
//
// Called by the panel dialog:
//   InitLan                   start-up step "LAN init" (first of the radios)
//   OnLanClicked(true/false)  BN_CLICKED of 1034 ("ON") / 1035 ("OFF")
//   ApplyLanPowerMode         CBN_SELENDOK of list 1030
//   PollLanLink               WM_TIMER 116 (kTimerLanPoll)
//   ToggleLanPower            hot key 33 "!" (ctrl::PanelActions)
//   ToggleLanPowerMode        hot key 54 "6" (ctrl::PanelActions)
//   ApplyLanPower             full state push (ctrl::ProtocolHost)
//   OnAdapterInterfaceEvent   WM_DEVICECHANGE, through HandleDeviceChange
//                             (DeviceNotifications.h)
#pragma once
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/controls/radios/AdapterAddresses.h"
#include "panel/res/PanelTimers.h"

namespace panel {

// Show commands of the shell starts.

enum class DeviceInterfaceEvent { Arrival, RemovalComplete };

class LanSwitch {
public:
    static constexpr int kLinkPollLimit = 1000000;

    // The tools, found through the normal search of the current directory
    // and the path. Arguments are fixed: nothing from outside goes in.
    static constexpr char kDevconFile[] = "devcon.exe";
    static constexpr char kDevconEnable[] = "enable @SD\\VID_02DF&PID_9103*";
    static constexpr char kDevconDisable[] = "disable @SD\\VID_02DF&PID_9103*";
    static constexpr char kPowerSaveBatch[] = "ps.bat";
    static constexpr char kNormalBatch[] = "nps.bat";
    // The adapter as it appears in device-interface names.
    static constexpr char kAdapterInterfaceTag[] = "SD#VID_02DF&PID_9103";

    LanSwitch(ControlsHost& host, AdapterSource& adapters) : host_(host), adapters_(adapters) {}

    // Poll stopped, counter 0; list 1030 filled and set to `lanPowerMode`;
    // ShowLanState. Runs no tool.
    void InitLan();
    // Check boxes from `lanPower`; list 1030 and the Bluetooth boxes usable
    // only while the LAN is on.
    void ShowLanState();
    // devcon enable or disable by `lanPower`; texts 1031 "O"/"X", 1028 "-",
    // 1041 "L*"; the link poll starts again from 0.
    void ApplyLanPower();
    // Timer 116 stopped; started with `periodMs` while the LAN is on.
    void ArmLanPoll(unsigned periodMs);
    // One look at the adapter: with an address the batch file of
    // `lanPowerMode` runs once; otherwise the poll goes on, up to 1000000
    // times ("T").
    void PollLanLink();
    bool LanAdapterHasAddress();
    // The list's selection becomes `lanPowerMode` when it differs; the
    // adapter is looked at at once.
    void ApplyLanPowerMode();
    // Click on "ON" (true) or "OFF" (false); nothing when it is checked.
    void OnLanClicked(bool on);
    // Hot key: LAN on/off, with the on-screen display.
    void ToggleLanPower();
    // Hot key: LAN on if it is off, then the other power-save mode, with the
    // on-screen display.
    void ToggleLanPowerMode();
    // Switches LAN on without saving (a Bluetooth or power-mode request
    // while the LAN is off).
    void SwitchLanOn();
    // The wireless adapter arrived or was removed: devcon is run again where
    // the adapter's presence contradicts `lanPower`. Other devices: nothing.
    void OnAdapterInterfaceEvent(DeviceInterfaceEvent event, const std::string& interfaceName);

    bool LanOn() const { return ValueOf(host_.State().lanPower) != 0; }
    int pollCount() const { return pollCount_; }

private:
    ControlsHost& host_;
    AdapterSource& adapters_;
    int pollCount_ = 0;
};

}  // namespace panel
