// The hardware controls' side of the main dialog: reports from the
// controller, hardware hot keys, and the start-up, timer and exit steps of
// brightness and on-screen display, display modes, speed, radios, SMBus
// driver, mixer and readouts. The controls fill these in place.
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/shell/TavWinDlg.h"
#include "res/resource.h"

// --- controller reports ---

void CTavWinDlg::OnBrightnessReport(int) {}  // brightness level from the controller

void CTavWinDlg::OnWanReport(int) {}  // WAN power state from the controller

void CTavWinDlg::OnSpeedModeReport(int) {}  // processor speed mode from the controller

void CTavWinDlg::OnBluetoothReport(int) {}  // Bluetooth state from the controller

void CTavWinDlg::OnCameraReport(int) {}  // camera power state from the controller

// --- hardware hot keys ---

void CTavWinDlg::ToggleLanPower() {}  // wireless LAN on/off

void CTavWinDlg::TurnDisplayOff() {}  // display off

void CTavWinDlg::ShowMuteState() {}  // mute key: mixer mute state on the display

void CTavWinDlg::ShowVolumeLevel() {}  // volume keys: mixer volume on the display

void CTavWinDlg::ShowResolutionPicker() {}  // display-mode picker

void CTavWinDlg::ToggleLanPowerMode() {}  // wireless LAN power-save mode

// --- actions the state push uses ---

// Closes the camera program when the camera is off, then tells the
// controller the camera's power state.
void CTavWinDlg::ApplyCameraPower() {
    const int power = static_cast<int>(panel::ValueOf(m_state.cameraPower));
    if (power == 0) PostToWindow(suite::kTitleCamera, WM_CLOSE);
    SendCommand(link::CMD_CAMERA_POWER, power, 1);
}

void CTavWinDlg::ApplyLanPower() {}  // wireless adapter enable/disable

// --- on-screen display ---

void CTavWinDlg::ShowOsd(bool, panel::OsdKind) {}  // shows, refreshes or hides the display

panel::OsdKind CTavWinDlg::VisibleOsd() const { return panel::OsdNone; }  // the display is hidden

void CTavWinDlg::LoadOsdPictures() {}  // the display's 28 pictures

void CTavWinDlg::DeleteOsdPictures() {}

void CTavWinDlg::ResetOsdState() {}  // no kind shown

void CTavWinDlg::CreateOsd() {}  // the display's window

// --- start-up and exit steps ---

void CTavWinDlg::InitBrightnessSlider() {}

void CTavWinDlg::InitLan() {}

void CTavWinDlg::InitWan() {}

void CTavWinDlg::InitBluetooth() {}

void CTavWinDlg::InitCamera() {}

void CTavWinDlg::ShowMemorySize() {}

void CTavWinDlg::ShowDiskSize() {}

void CTavWinDlg::ShowProcessorInfo() {}

void CTavWinDlg::ShowBiosDate() {}

void CTavWinDlg::ShowProgramVersions() {}

int CTavWinDlg::ReadOrientation() { return static_cast<int>(m_state.screenOrientation); }  // display orientation code

void CTavWinDlg::OpenSmbusDriver() {}

void CTavWinDlg::RemoveSmbusDriver() {}

void CTavWinDlg::InitSpeedControls() {}

void CTavWinDlg::EnsureAdaptiveThrottle() {}

void CTavWinDlg::RegisterDeviceNotifications() {}

void CTavWinDlg::InitMixer() {}

void CTavWinDlg::CloseMixer() {}

// --- timer steps ---

void CTavWinDlg::ApplySliderBrightness() {}  // slider settled: brightness to the controller

void CTavWinDlg::PollLanLink() {}  // wireless LAN link poll

void CTavWinDlg::ShowWanState() {}  // WAN check boxes
