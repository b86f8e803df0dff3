// Wireless LAN: its "ON"/"OFF" boxes, the power-save list, three status
// texts, and the two outside tools: devcon enables or disables the SDIO
// adapter, and once the enabled adapter has an address one of two batch
// files sets its power-save mode (the link is polled every 10 s until
// then). The adapter's arrival and removal come from DeviceNotifications.
#pragma once
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/controls/radios/AdapterAddresses.h"
#include "panel/res/PanelTimers.h"

namespace panel {

enum class DeviceInterfaceEvent { Arrival, RemovalComplete };

class LanSwitch {
public:
    static constexpr int kLinkPollLimit = 1000000;

    // The tools, kept beside the panel's own program. Arguments are fixed:
    // nothing from outside goes in.
    static constexpr char kDevconFile[] = "devcon.exe";
    static constexpr char kDevconEnable[] = "enable @SD\\VID_02DF&PID_9103*";
    static constexpr char kDevconDisable[] = "disable @SD\\VID_02DF&PID_9103*";
    static constexpr char kPowerSaveBatch[] = "ps.bat";
    static constexpr char kNormalBatch[] = "nps.bat";
    // The adapter as it appears in device-interface names.
    static constexpr char kAdapterInterfaceTag[] = "SD#VID_02DF&PID_9103";

    LanSwitch(ControlsHost& host, AdapterSource& adapters) : host_(host), adapters_(adapters) {}

    // Poll stopped, counter 0; the power-save list filled and set to `lanPowerMode`;
    // ShowLanState. Runs no tool.
    void InitLan();
    // Check boxes from `lanPower`; the power-save list and the Bluetooth boxes usable
    // only while the LAN is on.
    void ShowLanState();
    // devcon enable or disable by `lanPower`; devcon text "O"/"X", link text "-",
    // adapter-event text "L*"; the link poll starts again from 0.
    void ApplyLanPower();
    // Poll timer stopped; started with `periodMs` while the LAN is on.
    void ArmLanPoll(unsigned periodMs);
    // One look at the adapter: with an address the batch file of
    // `lanPowerMode` runs once; otherwise the poll goes on, up to 1000000
    // times ("T").
    void PollLanLink();
    bool LanAdapterHasAddress();
    // The list's selection becomes `lanPowerMode` when it differs; the
    // adapter is looked at at once. Nothing while the LAN is off (the list
    // is greyed).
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
