/*
 * Keeps the camera's stored power state, its boxes and the controller in step. Clicks and reports
 * store the new state first, because ShowCameraState and ApplyCameraPower both read it from there.
 * The power cycle leaves that state untouched, which is how the restart timer knows whether the
 * camera should come back on.
 */
#include "panel/controls/radios/CameraSwitch.h"

#include "common/SuiteWindows.h"
#include "panel/controls/radios/LanSwitch.h"
#include "panel/link/CommandCodes.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

namespace panel {

void CameraSwitch::InitCamera() {
    host_.StopTimer(kTimerCameraRestart);
    ShowCameraState();
}

void CameraSwitch::ShowCameraState() {
    // Exactly 1 counts as on; a reported value such as 2 checks "OFF" and disables the program
    // button.
    const bool on = ValueOf(host_.State().cameraPower) == 1;
    host_.CheckItem(IDC_CAMERA_ON, on);
    host_.CheckItem(IDC_CAMERA_OFF, !on);
    host_.EnableItem(IDC_CAMERA_PROGRAM, on);
}

void CameraSwitch::CloseCameraProgram() {
    if (host_.WindowExists(suite::kTitleCamera)) host_.PostToWindow(suite::kTitleCamera, kMessageClose);
}

void CameraSwitch::ApplyCameraPower() {
    const uint32_t power = ValueOf(host_.State().cameraPower);
    if (power == 0) CloseCameraProgram();
    host_.SendCommand(ctrl::CMD_CAMERA_POWER, static_cast<int>(power), 1);
}

void CameraSwitch::PowerCycleCamera() {
    host_.SendCommand(ctrl::CMD_CAMERA_POWER, 0, 1);
    // A restart still pending from an earlier cycle is dropped, so that the off time is counted in
    // full from this command.
    if (host_.TimerRunning(kTimerCameraRestart)) host_.StopTimer(kTimerCameraRestart);
    if (ValueOf(host_.State().cameraPower) == 1) host_.StartTimer(kTimerCameraRestart, kCameraRestartDelayMs);
}

void CameraSwitch::OnCameraRestartTimer() {
    host_.StopTimer(kTimerCameraRestart);
    // The camera may have been switched off during the delay, so the state is read again and not
    // assumed.
    if (ValueOf(host_.State().cameraPower) == 1) host_.SendCommand(ctrl::CMD_CAMERA_POWER, 1, 1);
}

void CameraSwitch::OnCameraClicked(bool on) {
    // The boxes mirror the stored state, so a checked box means there is nothing to change, send
    // or save.
    if (host_.IsItemChecked(on ? IDC_CAMERA_ON : IDC_CAMERA_OFF)) return;
    host_.State().cameraPower = WithSetFlag(on ? 1 : 0);
    ShowCameraState();
    ApplyCameraPower();
    host_.SaveSettings();
}

bool CameraSwitch::OnCameraButton() {
    // The button is greyed while the camera is off.
    if (ValueOf(host_.State().cameraPower) != 1) return false;
    if (host_.WindowExists(suite::kTitleCamera)) return false;
    host_.StartProgram(suite::kFileCamera, nullptr, kShowNormal);
    return true;
}

void CameraSwitch::OnCameraReport(int value) {
    host_.State().cameraPower = WithSetFlag(static_cast<uint32_t>(value));
    ApplyCameraPower();
    ShowCameraState();
    host_.SaveSettings();
    host_.ShowOsd(true, OsdCamera);
}

}  // namespace panel
