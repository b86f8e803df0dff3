// Camera: its "ON"/"OFF" boxes, `CMD_CAMERA_POWER`, the camera program
// button (usable only while the camera is on), the power cycle of a full
// state push, and closing the camera program "TavCam" when the camera goes
// off.
#pragma once
#include "panel/controls/ControlsHost.h"

namespace panel {

class CameraSwitch {
public:

    explicit CameraSwitch(ControlsHost& host) : host_(host) {}

    // Restart timer stopped; ShowCameraState.
    void InitCamera();
    // "ON" checked and the program button enabled exactly when `cameraPower` is 1.
    void ShowCameraState();
    // Closes "TavCam" when `cameraPower` is 0, then sends
    // `CMD_CAMERA_POWER` with `cameraPower` (1 digit).
    void ApplyCameraPower();
    // Camera off now (`CMD_CAMERA_POWER` 0) and, when `cameraPower` is 1,
    // on again once the restart timer fires.
    void PowerCycleCamera();
    // Restart timer: `CMD_CAMERA_POWER` 1 when the camera is still on.
    void OnCameraRestartTimer();
    // Click on "ON" (true) or "OFF" (false); nothing when it is checked.
    void OnCameraClicked(bool on);
    // Starts "TavCam.exe" unless its window exists or the camera is off
    // (the button is greyed). True when it was started (the panel then hides).
    bool OnCameraButton();
    // The controller's camera state, stored as it comes and echoed back,
    // with the on-screen display.
    void OnCameraReport(int value);
    // WM_CLOSE to the window titled "TavCam" when there is one.
    void CloseCameraProgram();

private:
    ControlsHost& host_;
};

}  // namespace panel
