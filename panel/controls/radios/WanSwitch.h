// WAN module: its "ON"/"OFF" boxes, `CMD_WAN_POWER` (2 digits), and the
// "Reset" button, which switches the module off for 2 s and keeps the WAN
// controls disabled for 20 s after it is back on. Other programs switch it
// too (WM_WAN_ON / WM_WAN_OFF, and 0x408 with CMD_WAN_POWER).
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
    // Starts the power cycle: controls disabled, module off, reset timer.
    // Nothing while a cycle runs.
    void ResetWan();
    // Reset timer: module on again, re-enable timer.
    void OnWanResetOffTimer();
    // Re-enable timer: controls enabled again.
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
