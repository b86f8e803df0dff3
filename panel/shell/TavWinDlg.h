// The control panel's main dialog "TavWin": resident and normally hidden,
// shown from the notification-area icon or a hot key. It owns the controller
// link and the hardware state, runs every timer of the panel, and answers
// the companion programs.
//
// The class is split over several files by job:
//   TavWinDlg.cpp          start-up, window behaviour, timers, settings, exit
//   TavWinDlgTray.cpp      notification-area icon and menu
//   TavWinDlgCompanions.cpp companion programs, user programs, calibration
//   TavWinDlgLink.cpp      the controller protocol's host, event routing
//   TavWinDlgControls.cpp  the hardware controls' handlers and start-up steps
//   TavWinDlgMessages.cpp  requests from other programs (0x408, 2024, 2026)
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "common/PowerActions.h"
#include "common/UserProgramTable.h"
#include "framework/Dialog.h"
#include "panel/controls/ControlsHost.h"
#include "panel/controls/brightness/BrightnessControl.h"
#include "panel/controls/brightness/OsdController.h"
#include "panel/controls/brightness/OsdDlg.h"
#include "panel/controls/brightness/OsdPictures.h"
#include "panel/controls/display/DisplayModes.h"
#include "panel/controls/display/DisplaySystemWin.h"
#include "panel/controls/mixer/MixerReader.h"
#include "panel/controls/mixer/WinMixer.h"
#include "panel/controls/radios/DeviceNotifications.h"
#include "panel/controls/radios/IpHelperAdapters.h"
#include "panel/controls/radios/RadioSwitches.h"
#include "panel/controls/speed/PowerEvents.h"
#include "panel/controls/speed/SpeedControls.h"
#include "panel/link/ControllerProtocol.h"
#include "panel/link/EventDispatch.h"
#include "panel/link/HidLink.h"
#include "panel/shell/HardwareState.h"
#include "panel/shell/PanelCommands.h"
#include "panel/shell/PanelTimers.h"
#include "panel/shell/SettingsFile.h"
#include "panel/shell/TrayIcon.h"

class CTavWinDlg : public fx::Dialog,
                   public ctrl::ProtocolHost,
                   public ctrl::PanelActions,
                   public panel::ControlsHost {
public:
    enum { IDD = 102 };

    CTavWinDlg();
    ~CTavWinDlg() override;

private:
    // --- fx::Dialog ---
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void BeforeDispatch(UINT msg, WPARAM w, LPARAM l) override;

    // --- window behaviour and exit (TavWinDlg.cpp) ---
    // SW_SHOW: shown flag 1, centred, shown normally; SW_HIDE: flag 0, hidden.
    void ShowPanel(int showCommand);
    // Enter, Esc and the close box: hide, and bring the icon back if missing.
    void HideToTray();
    void OnDisplayChange();
    // The one-time exit sequence; `reason` names the caller.
    void TearDown(const char* reason);

    // --- timers (TavWinDlg.cpp) ---
    void RegisterTimers();
    bool TimersHeld() const override;

    // --- settings (TavWinDlg.cpp) ---
    void LoadSettings() override;
    void ReportSaveError(panel::SaveError error);

    // --- tray (TavWinDlgTray.cpp) ---
    void AddTrayIcon();
    LRESULT OnTrayNotify(WPARAM w, LPARAM l);
    LRESULT OnTaskbarCreated();

    // --- companions and user programs (TavWinDlgCompanions.cpp) ---
    void StartRelay();
    void StopRelay();
    // A main-dialog button: toggles the companion and hides the panel when
    // it started one.
    void OnCompanionButton(const char* title, const char* file);
    void LoadUserProgramTable();
    void OnCalibrateButton();

    // --- link (TavWinDlgLink.cpp) ---
    void SetLinkLabel(const char* text) override;
    void EnableLinkLabel(bool enabled) override;
    void SetProductText(const char* text) override;
    bool LinkRunning() const override;
    bool OpenLink(const char* label) override;
    void WriteReport(const uint8_t* payload, int n) override;
    const char* ProductString() const override;
    CByteQueue& LinkQueue() override;
    void DispatchControllerEvent(int kind, int value) override;
    ctrl::HardwareSnapshot PushState() const override;
    void NotifyAgingTool(uint32_t code) override;

    // --- panel::ControlsHost and the timers shared with ctrl::ProtocolHost
    // (TavWinDlgLink.cpp) ---
    panel::HardwareState& State() override { return m_state; }
    void SaveSettings() override;
    void SendCommand(uint8_t command, int value, int digits) override;
    void ShowOsd(bool show, panel::OsdKind kind) override;
    void SetItemText(int id, const std::string& text) override;
    void CheckItem(int id, bool checked) override;
    bool IsItemChecked(int id) const override;
    void EnableItem(int id, bool enabled) override;
    void ShowItem(int id, bool shown) override;
    int ListSelection(int id) const override;
    void SelectListEntry(int id, int index) override;
    void ResetList(int id) override;
    void AddListEntry(int id, const std::string& text) override;
    void SetSliderRange(int id, int minimum, int maximum) override;
    void SetSliderTick(int id, int position) override;
    int SliderPosition(int id) const override;
    void SetSliderPosition(int id, int position) override;
    void StartTimer(int id, unsigned periodMs) override;
    void StopTimer(int id) override;
    bool TimerRunning(int id) const override;
    bool WindowExists(const char* title) const override;
    void PostToWindow(const char* title, unsigned message) override;
    void StartProgram(const char* file, const char* parameters, int showCommand) override;
    void PushControllerState(bool full) override;
    panel::OsdKind VisibleOsd() const override;
    using fx::Dialog::SetItemText;

    // --- ctrl::PanelActions: programs (TavWinDlgCompanions.cpp) ---
    void StartProgram(const char* file) override;
    void ToggleCompanion(const char* title, const char* file) override;
    void RunUserProgram(int slot) override;
    void TogglePanel() override;

    // --- ctrl::PanelActions and ctrl::ProtocolHost: hardware
    // (TavWinDlgControls.cpp) ---
    void OnBrightnessReport(int level) override;
    void OnWanReport(int state) override;
    void OnSpeedModeReport(int mode) override;
    void OnBluetoothReport(int state) override;
    void OnCameraReport(int state) override;
    void ToggleLanPower() override;
    void TurnDisplayOff() override;
    void ShowMuteState() override;
    void ShowVolumeLevel() override;
    void ShowResolutionPicker() override;
    void ToggleLanPowerMode() override;
    void ApplyCameraPower() override;
    void ApplyLanPower() override;

    // --- requests from other programs (TavWinDlgMessages.cpp) ---
    // 0x408: the command, then the 0x409 answer to the sender's window.
    LRESULT OnPanelCommand(WPARAM sender, LPARAM code);
    // 2024 (on) / 2026 (off): the WAN module, then 2025 / 2027 to the
    // requester's window.
    LRESULT OnWanRequest(bool on, WPARAM requester);
    // A message sent to a window another program named (or that carries a
    // title any program may use); a window that is gone or does not answer
    // within the time limit is skipped.
    void SendToNamedWindow(HWND target, UINT message, WPARAM w, LPARAM l);

    // --- hardware controls' message handlers and steps
    // (TavWinDlgControls.cpp) ---
    // Registers the controls' messages, buttons, lists and notifications.
    void RegisterControlHandlers();
    void LoadOsdPictures();
    void DeleteOsdPictures();
    void ResetOsdState();
    void CreateOsd();
    void InitBrightnessSlider();
    void InitLan();
    void InitWan();
    void InitBluetooth();
    void InitCamera();
    void ShowMemorySize();
    void ShowDiskSize();
    void ShowProcessorInfo();
    void ShowBiosDate();
    void ShowProgramVersions();
    void OpenSmbusDriver();
    void RemoveSmbusDriver();
    void InitSpeedControls();
    void EnsureAdaptiveThrottle();
    void RegisterDeviceNotifications();
    void InitMixer();
    void CloseMixer();
    void PollLanLink();

    void SetButtonIcons();

    HICON m_hIcon = nullptr;
    panel::HardwareState m_state;
    suite::StdFileSystem m_files;
    panel::SettingsFile m_settings{m_files};
    CHidLink m_link;
    ctrl::ControllerProtocol m_protocol{*this};
    suite::UserProgramTable m_userPrograms;
    CTrayIcon m_tray;
    bool m_shown = false;      // the dialog is meant to be visible
    bool m_exiting = false;    // TearDown has begun

    // The hardware controls. The shutdown privilege is held while the dialog
    // object lives. The display's pictures go last, after its window.
    CPowerActions m_powerActions;
    COsdPictures m_osdPictures;
    std::unique_ptr<COsdDlg> m_osd;
    CDisplaySystem m_displaySystem;
    panel::DisplayModes m_displayModes{*this, m_displaySystem};
    panel::BrightnessControl m_brightness{*this};
    panel::OsdController m_osdController{*this, m_displayModes};
    panel::SpeedControls m_speed{*this};
    panel::PowerEvents m_power{*this};  // its suspended flag silences the timers
    panel::IpHelperAdapters m_adapters;
    panel::RadioSwitches m_radios{*this, m_adapters};
    panel::DeviceNotifications m_devnotify;
    panel::WinMixer m_mixerDevice;
    panel::MixerReader m_mixer{*this, m_mixerDevice};
    panel::PanelCommands m_panelCommands{*this, m_radios.Wan(), m_speed};
};
