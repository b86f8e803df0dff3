// The hardware controls' side of the main dialog: reports from the
// controller, hardware hot keys, and the start-up, timer and exit steps of
// brightness and on-screen display, display modes, speed, radios, SMBus
// driver, mixer and readouts. Each forwards to the control that owns it.
#include <windows.h>

#include <commctrl.h>

#include "common/SuiteWindows.h"
#include "panel/controls/display/DisplaySettingDlg.h"
#include "panel/controls/radios/DisplayPower.h"
#include "panel/controls/speed/WinPowerSchemes.h"
#include "panel/shell/TavWinDlg.h"
#include "res/resource.h"

namespace {
// Change notice of the multimedia mixer (MM_MIXM_CONTROL_CHANGE).
constexpr UINT kMixerControlChange = panel::MixerReader::kControlChangeMessage;
// The "ON"/"OFF" boxes and the WAN "Reset" button.
constexpr int kRadioButtons[] = {IDC_WAN_ON, IDC_WAN_OFF, IDC_WAN_RESET, IDC_BT_ON, IDC_BT_OFF,
                                 IDC_LAN_ON, IDC_LAN_OFF, IDC_CAMERA_ON, IDC_CAMERA_OFF};
}  // namespace

void CTavWinDlg::RegisterControlHandlers() {
    OnMessage(WM_POWERBROADCAST, [this](WPARAM w, LPARAM) {
        return fx::Handled::With(m_power.OnPowerBroadcast(static_cast<unsigned>(w)));
    });
    OnMessage(WM_DEVICECHANGE, [this](WPARAM w, LPARAM l) {
        panel::HandleDeviceChange(w, l, m_radios.Lan());
        return fx::Handled::With(0);
    });
    OnMessage(kMixerControlChange, [this](WPARAM w, LPARAM l) {
        m_mixer.OnMixerControlChange(static_cast<uintptr_t>(w), static_cast<uint32_t>(l));
        return fx::Handled::With(0);
    });
    OnMessage(WM_PANEL_COMMAND, [this](WPARAM w, LPARAM l) {
        return fx::Handled::With(OnPanelCommand(w, l));
    });
    OnMessage(WM_WAN_ON, [this](WPARAM w, LPARAM) { return fx::Handled::With(OnWanRequest(true, w)); });
    OnMessage(WM_WAN_OFF, [this](WPARAM w, LPARAM) { return fx::Handled::With(OnWanRequest(false, w)); });

    // Every redraw of the brightness slider (a drag, a click, a new position).
    OnNotify(IDC_BRIGHTNESS, NM_CUSTOMDRAW,
             [this](NMHDR&) { return static_cast<LRESULT>(m_brightness.OnSliderCustomDraw()); });
    OnCommand(IDC_DISPLAY_SETTING, [this] { OnDisplaySettingButton(hwnd(), m_displayModes); },
              BN_CLICKED);
    OnCommand(IDC_SPEED_MODE, [this] { m_speed.ApplySpeedMode(); }, CBN_SELENDOK);
    OnCommand(IDC_FULL_SPEED, [this] { m_speed.ToggleFullSpeed(); }, BN_CLICKED);
    OnCommand(IDC_LAN_POWER_MODE, [this] { m_radios.Lan().ApplyLanPowerMode(); }, CBN_SELENDOK);
    for (int id : kRadioButtons)
        OnCommand(id, [this, id] { m_radios.OnButtonClicked(id); }, BN_CLICKED);
    // Starts the camera program unless it runs, then hides to the tray.
    OnCommand(IDC_CAMERA_PROGRAM, [this] {
        if (m_radios.Camera().OnCameraButton()) OnOK();
    }, BN_CLICKED);
}

// --- controller reports ---

void CTavWinDlg::OnBrightnessReport(int level) { m_brightness.OnBrightnessReport(level); }

void CTavWinDlg::OnWanReport(int state) { m_radios.Wan().OnWanReport(state); }

void CTavWinDlg::OnSpeedModeReport(int mode) { m_speed.OnSpeedModeReport(mode); }

void CTavWinDlg::OnBluetoothReport(int state) { m_radios.Bluetooth().OnBluetoothReport(state); }

void CTavWinDlg::OnCameraReport(int state) { m_radios.Camera().OnCameraReport(state); }

// --- hardware hot keys ---

void CTavWinDlg::ToggleLanPower() { m_radios.Lan().ToggleLanPower(); }

void CTavWinDlg::TurnDisplayOff() { panel::TurnDisplayOff(hwnd()); }

void CTavWinDlg::ShowMuteState() { m_mixer.ShowMuteState(); }

void CTavWinDlg::ShowVolumeLevel() { m_mixer.ShowVolumeLevel(); }

// Shows the mode in use, or steps to the next while it is shown.
void CTavWinDlg::ShowResolutionPicker() { ShowOsd(true, panel::OsdResolution); }

void CTavWinDlg::ToggleLanPowerMode() { m_radios.Lan().ToggleLanPowerMode(); }

// --- actions the state push uses ---

// Closes the camera program when the camera is off, then tells the
// controller the camera's power state.
void CTavWinDlg::ApplyCameraPower() { m_radios.Camera().ApplyCameraPower(); }

// devcon enables or disables the wireless adapter.
void CTavWinDlg::ApplyLanPower() { m_radios.Lan().ApplyLanPower(); }

// --- on-screen display ---

void CTavWinDlg::ShowOsd(bool show, panel::OsdKind kind) { m_osdController.ShowOsd(show, kind); }

panel::OsdKind CTavWinDlg::VisibleOsd() const { return m_osdController.VisibleOsd(); }

void CTavWinDlg::LoadOsdPictures() { m_osdPictures.Load(); }

void CTavWinDlg::DeleteOsdPictures() { m_osdPictures.Free(); }

// No kind shown: with no window attached yet this only records OsdNone.
void CTavWinDlg::ResetOsdState() { m_osdController.ShowOsd(false, panel::OsdNone); }

// The display window, hidden, owned by the panel.
void CTavWinDlg::CreateOsd() {
    m_osd = ::CreateOsd(hwnd(), m_osdPictures);
    m_osdController.AttachWindow(m_osd.get());
}

// --- start-up and exit steps ---

void CTavWinDlg::InitBrightnessSlider() { m_brightness.InitBrightnessSlider(); }

void CTavWinDlg::InitLan() { m_radios.Lan().InitLan(); }

void CTavWinDlg::InitWan() { m_radios.Wan().InitWan(); }

void CTavWinDlg::InitBluetooth() { m_radios.Bluetooth().InitBluetooth(); }

void CTavWinDlg::InitCamera() { m_radios.Camera().InitCamera(); }

void CTavWinDlg::ShowMemorySize() {}

void CTavWinDlg::ShowDiskSize() {}

void CTavWinDlg::ShowProcessorInfo() {}

void CTavWinDlg::ShowBiosDate() {}

void CTavWinDlg::ShowProgramVersions() {}

void CTavWinDlg::OpenSmbusDriver() {}

void CTavWinDlg::RemoveSmbusDriver() {}

void CTavWinDlg::InitSpeedControls() { m_speed.InitSpeedControls(); }

void CTavWinDlg::EnsureAdaptiveThrottle() {
    panel::WinPowerSchemes schemes;
    m_speed.EnsureAdaptiveThrottle(schemes);
}

void CTavWinDlg::RegisterDeviceNotifications() { m_devnotify.RegisterDeviceNotifications(hwnd()); }

// The mixer's change notices come to the panel window.
void CTavWinDlg::InitMixer() {
    m_mixerDevice.SetCallbackWindow(hwnd());
    m_mixer.InitMixer();
}

void CTavWinDlg::CloseMixer() { m_mixer.CloseMixer(); }

// --- timer steps ---

// Timer 116 (stopped by the dispatcher): has the adapter an address yet?
void CTavWinDlg::PollLanLink() { m_radios.Lan().PollLanLink(); }
