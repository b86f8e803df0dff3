// WAN module: the "ON"/"OFF" boxes 1013/1014, `CMD_WAN_POWER` (2 digits),
// and the "Reset" button 1015, which switches the module off for 2 s
// (timer 114) and keeps the WAN controls disabled for 20 s after it is back
// on (timer 115).
//
// Called by the panel dialog:
//   InitWan                     start-up step "WAN init" (after LAN init)
//   OnWanClicked(true/false)    BN_CLICKED of 1013 ("ON") / 1014 ("OFF")
//   ResetWan                    BN_CLICKED of 1015 ("Reset")
//   OnWanResetOffTimer          WM_TIMER 114 (kTimerWanReset)
//   OnWanResetOnTimer           WM_TIMER 115 (kTimerWanReenable)
//   OnWanReport                 controller message "@PE(" (ctrl::PanelActions)
//   OnWanRequest(true/false)    2024 WM_WAN_ON / 2026 WM_WAN_OFF (the dialog
//                               sends the 2025/2027 answer afterwards)
//   OnWanPanelCommand           0x408 WM_PANEL_COMMAND with CMD_WAN_POWER
#pragma once
#include "panel/controls/ControlsHost.h"
#include "panel/res/PanelTimers.h"

namespace panel {

class WanSwitch {
public:

    explicit WanSwitch(ControlsHost& host) : host_(host) {}

    // ShowWanState; "Reset" enabled.
    void InitWan();
    // "ON" checked exactly when `wanPower` is 1.
    void ShowWanState();
    // Click on "ON" (true) or "OFF" (false); nothing when it is checked or
    // while a reset cycle holds the controls.
    void OnWanClicked(bool on);
    // Starts the power cycle: controls disabled, module off, timer 114.
    // Nothing while a cycle runs.
    void ResetWan();
    // Timer 114: module on again, timer 115.
    void OnWanResetOffTimer();
    // Timer 115: controls enabled again.
    void OnWanResetOnTimer();
    // The controller's WAN state, stored as it comes and echoed back, with
    // the on-screen display.
    void OnWanReport(int value);
    // An outside request through the relay: 1 on, 0 off.
    void OnWanRequest(bool on);
    // Another program sends `CMD_WAN_POWER` through the panel: passed on as
    // given and stored.
    void OnWanPanelCommand(int value, int digits);

    bool ResetRunning() const;

private:
    void SetWanPower(uint32_t value);
    void EnableControls(bool enabled);

    ControlsHost& host_;
};

}  // namespace panel
