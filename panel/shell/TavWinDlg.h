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
#pragma once
#include <windows.h>

#include <array>

#include "common/UserProgramTable.h"
#include "framework/Dialog.h"
#include "panel/controls/ControlsHost.h"
#include "panel/link/ControllerProtocol.h"
#include "panel/link/EventDispatch.h"
#include "panel/link/HidLink.h"
#include "panel/shell/HardwareState.h"
#include "panel/shell/PanelTimers.h"
#include "panel/shell/SettingsFile.h"
#include "panel/shell/TrayIcon.h"

class CTavWinDlg : public fx::Dialog,
                   public link::ProtocolHost,
                   public link::PanelActions,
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
    fx::Handled OnTimer(WPARAM id);
    void RunTimerStep(int step);
    void OnWanResetTimer();
    void OnWanReenableTimer();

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
    link::HardwareSnapshot PushState() const override;
    void NotifyAgingTool(uint32_t code) override;

    // --- panel::ControlsHost and the timers shared with link::ProtocolHost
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

    // --- link::PanelActions: programs (TavWinDlgCompanions.cpp) ---
    void StartProgram(const char* file) override;
    void ToggleCompanion(const char* title, const char* file) override;
    void RunUserProgram(int slot) override;
    void TogglePanel() override;

    // --- link::PanelActions and link::ProtocolHost: hardware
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

    // --- hardware controls' steps (TavWinDlgControls.cpp) ---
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
    int ReadOrientation();
    void OpenSmbusDriver();
    void RemoveSmbusDriver();
    void InitSpeedControls();
    void EnsureAdaptiveThrottle();
    void RegisterDeviceNotifications();
    void InitMixer();
    void CloseMixer();
    void ApplySliderBrightness();
    void PollLanLink();
    void ShowWanState();

    void SetButtonIcons();

    HICON m_hIcon = nullptr;
    panel::HardwareState m_state;
    panel::PanelTimers m_timers;
    panel::StdFileSystem m_files;
    panel::SettingsFile m_settings{m_files};
    CHidLink m_link;
    link::ControllerProtocol m_protocol{*this};
    suite::UserProgramTable m_userPrograms;
    CTrayIcon m_tray;
    bool m_shown = false;      // the dialog is meant to be visible
    bool m_exiting = false;    // TearDown has begun
    bool m_suspended = false;  // between a power suspend and the resume
};
