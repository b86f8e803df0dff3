/*
 * Keeps the WAN's stored state, its boxes and the controller in step, and runs the reset cycle.
 * ResetWan switches the WAN off and starts the first timer; OnWanResetOffTimer switches it on and
 * starts the second; OnWanResetOnTimer releases the controls. No separate flag records the cycle:
 * it counts as running while either timer runs.
 */
#include "panel/controls/radios/WanSwitch.h"

#include "panel/link/CommandCodes.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

namespace panel {

namespace {
constexpr int kWanDigits = 2;
}

void WanSwitch::InitWan() {
    ShowWanState();
    host_.EnableItem(IDC_WAN_RESET, true);
}

void WanSwitch::ShowWanState() {
    // Only 1 counts as on, unlike LanSwitch::LanOn, which takes any value but 0.
    const bool on = ValueOf(host_.State().wanPower) == 1;
    host_.CheckItem(IDC_WAN_ON, on);
    host_.CheckItem(IDC_WAN_OFF, !on);
}

bool WanSwitch::ResetRunning() const {
    return host_.TimerRunning(kTimerWanReset) || host_.TimerRunning(kTimerWanReenable);
}

void WanSwitch::SetWanPower(uint32_t value) {
    // The state is stored before the boxes are drawn, because ShowWanState reads it from there.
    host_.State().wanPower = WithSetFlag(value);
    ShowWanState();
}

void WanSwitch::EnableControls(bool enabled) {
    host_.EnableItem(IDC_WAN_RESET, enabled);
    host_.EnableItem(IDC_WAN_ON, enabled);
    host_.EnableItem(IDC_WAN_OFF, enabled);
}

void WanSwitch::OnWanClicked(bool on) {
    // The boxes are disabled during a reset cycle; a click forged meanwhile
    // is ignored like one on the disabled box.
    if (ResetRunning()) return;
    if (host_.IsItemChecked(on ? IDC_WAN_ON : IDC_WAN_OFF)) return;
    SetWanPower(on ? 1 : 0);
    host_.SendCommand(ctrl::CMD_WAN_POWER, on ? 1 : 0, kWanDigits);
    host_.SaveSettings();
}

void WanSwitch::ResetWan() {
    // A second reset during the cycle would send another off command and start the first timer
    // again.
    if (ResetRunning()) return;
    EnableControls(false);
    host_.SendCommand(ctrl::CMD_WAN_POWER, 0, kWanDigits);
    SetWanPower(0);
    // The off state is saved as well, so until the first timer fires the settings hold 0.
    host_.SaveSettings();
    host_.StartTimer(kTimerWanReset, kWanResetOffMs);
}

void WanSwitch::OnWanResetOffTimer() {
    host_.StopTimer(kTimerWanReset);
    host_.SendCommand(ctrl::CMD_WAN_POWER, 1, kWanDigits);
    SetWanPower(1);
    host_.SaveSettings();
    // The WAN is on from here, but the controls stay disabled for the settling time.
    host_.StartTimer(kTimerWanReenable, kWanResetSettleMs);
}

void WanSwitch::OnWanResetOnTimer() {
    host_.StopTimer(kTimerWanReenable);
    EnableControls(true);
}

void WanSwitch::OnWanReport(int value) {
    SetWanPower(static_cast<uint32_t>(value));
    // The value is echoed from the stored state, so the controller gets what the panel now holds.
    host_.SendCommand(ctrl::CMD_WAN_POWER, static_cast<int>(ValueOf(host_.State().wanPower)),
                      kWanDigits);
    host_.SaveSettings();
    host_.ShowOsd(true, OsdWan);
}

// Unlike a click, a request is sent even when the state already matches, and unlike a report it
// brings up no on-screen display.
void WanSwitch::OnWanRequest(bool on) {
    host_.SendCommand(ctrl::CMD_WAN_POWER, on ? 1 : 0, kWanDigits);
    SetWanPower(on ? 1 : 0);
    host_.SaveSettings();
}

void WanSwitch::OnWanPanelCommand(int value, int digits) {
    // The caller's value and digit count are passed on as given, not with the usual two digits.
    host_.SendCommand(ctrl::CMD_WAN_POWER, value, digits);
    SetWanPower(static_cast<uint32_t>(value));
    host_.SaveSettings();
}

}  // namespace panel
