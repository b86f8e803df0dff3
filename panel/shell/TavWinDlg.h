// The control panel's main dialog "TavWin": resident and normally hidden,
// shown from the notification-area icon or a hot key. It owns the windows
// (its own, the on-screen display, the tray icon), its control items and
// timers, and the platform pieces the controls and the link run on, and
// wires them together once: the controller link feeds the protocol, the
// protocol hands events to the controls, the controls reach the window
// through panel::MainWindow.
//
// The class is split over files by job:
//   TavWinDlg.cpp          wiring, start-up, window behaviour, exit
//   TavWinDlgWindow.cpp    the window as the controls and the protocol see it
//   TavWinDlgPrograms.cpp  companion programs, the relay, requests from
//                          other programs
//   TavWinDlgTray.cpp      notification-area icon and menu
//   TavWinDlgRequests.cpp  the request interface (WM_COPYDATA) on the controls
//   TavWinDlgProfile.cpp   the battery profile: the power source, its
//                          dialog
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/PowerActions.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "panel/controls/PanelControls.h"
#include "panel/controls/display/WinDisplaySystem.h"
#include "panel/controls/mixer/WinMixerDevice.h"
#include "panel/controls/osd/OsdDlg.h"
#include "panel/controls/osd/OsdPictures.h"
#include "panel/controls/radios/DeviceNotifications.h"
#include "panel/controls/radios/WinAdapterSource.h"
#include "panel/controls/smbus/WinDriverPlatform.h"
#include "panel/controls/sysinfo/WinSystemFacts.h"
#include "panel/link/ControllerProtocol.h"
#include "panel/link/HidLink.h"
#include "panel/profile/BatterySwitch.h"
#include "panel/profile/ProfileRequests.h"
#include "panel/profile/RequestProfileTarget.h"
#include "panel/profile/WinPowerStatus.h"
#include "panel/requests/PanelRequests.h"
#include "panel/res/resource.h"
#include "panel/shell/TrayIcon.h"
#include "panel/shell/WinSystemLocations.h"

class CTavWinDlg : public fx::Dialog,
                   private panel::MainWindow,
                   private ctrl::ProtocolHost,
                   private panel::PanelVisibility {
public:
    enum { IDD = IDD_TAVWIN_DIALOG };

    CTavWinDlg();
    ~CTavWinDlg() override;

private:
    // --- fx::Dialog ---
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void BeforeDispatch(UINT msg, WPARAM w, LPARAM l) override;
    bool TimersHeld() const override;

    // --- wiring (TavWinDlg.cpp) ---
    void RegisterTimers();
    void RegisterControlHandlers();

    // --- window behaviour and exit (TavWinDlg.cpp) ---
    // SW_SHOW: shown flag 1, centred, shown normally; SW_HIDE: flag 0, hidden.
    void ShowPanel(int showCommand);
    // Enter, Esc and the close box: hide, and bring the icon back if missing.
    void HideToTray();
    void OnDisplayChange();
    void SetButtonIcons();
    // The display window, hidden, owned by the panel.
    void CreateOsd();
    // Runs once, whichever way the panel ends.
    void TearDown();

    // --- tray (TavWinDlgTray.cpp) ---
    void AddTrayIcon();
    LRESULT OnTrayNotify(LPARAM event);
    LRESULT OnTaskbarCreated();

    // --- battery profile (TavWinDlgProfile.cpp) ---
    // A power status broadcast: the source is looked at once it settled.
    void OnPowerStatusChange();
    // The settle timer: waits while the link is not synchronised.
    void OnPowerSourceTimer();
    // "On battery…" in the tray menu.
    void OnBatteryProfileMenu();

    // --- programs (TavWinDlgPrograms.cpp) ---
    void StartRelay();
    void StopRelay();
    // A main-dialog button: toggles the companion and hides the panel when
    // it started one.
    void OnCompanionButton(const char* title, const char* file);
    void OnCalibrateButton();
    // 0x408: the command, then the 0x409 answer to the sender's window.
    LRESULT OnPanelCommand(WPARAM sender, LPARAM code);
    // 2024 (on) / 2026 (off): the WAN module, then 2025 / 2027 to the
    // requester's window.
    LRESULT OnWanRequest(bool on, WPARAM requester);
    // How long an answer may wait for the window it goes to: that window
    // comes from the message itself (or carries a title any program may
    // use), so it may be anything, and one that hangs cannot stop the panel.
    static constexpr UINT kAnswerTimeoutMs = 2000;

    // --- the request interface (TavWinDlgRequests.cpp) ---
    // WM_COPYDATA: a request record from `asker`, carried out and answered
    // to that window before it returns (see common/PanelRequest.h).
    LRESULT OnCopyData(HWND asker, const COPYDATASTRUCT* data);
    panel::Readiness CurrentReadiness() const;
    // The panel's own file version, for the answers.
    void ReadOwnVersion();
    bool IsPanelShown() const override;
    void SetPanelShown(bool shown) override;
    // Error boxes of the controls held while a request is carried out, shown
    // once it has been answered (kShowHeldErrors, posted to the window).
    void ShowHeldErrors();
    static constexpr UINT kShowHeldErrors = WM_APP + 1;

    // --- panel::MainWindow and ctrl::ProtocolHost (TavWinDlgWindow.cpp) ---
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
    void StartUserProgram(const char* file) override;
    void NotifyAgingTool(uint32_t code) override;
    void TogglePanel() override;
    void TurnDisplayOff() override;
    void ShowError(const char* text) override;
    void SetLinkLabel(const char* text) override;
    void EnableLinkLabel(bool enabled) override;
    void SetProductText(const char* text) override;

    bool m_shown = false;    // the dialog is meant to be visible
    bool m_exiting = false;  // TearDown has begun
    bool m_started = false;  // OnInitDialog has run to its end
    bool m_inRequest = false;  // a request is being carried out
    std::vector<std::string> m_heldErrors;
    CTrayIcon m_tray;

    // The platform under the link and the controls. The shutdown privilege
    // is held while the dialog object lives.
    CPowerActions m_powerActions;
    suite::StdFileSystem m_files;
    WinDisplaySystem m_displaySystem;
    panel::WinAdapterSource m_adapters;
    panel::WinMixerDevice m_mixerDevice;
    panel::DeviceNotifications m_deviceNotifications;
    CHidLink m_link;

    // Where the panel starts programs from, and the system readouts and the
    // SMBus driver, which the start-up shows and opens and the exit removes.
    const std::string m_programFolder = fx::ProgramFolder();
    const panel::SystemLocations m_systemLocations = panel::ReadSystemLocations();
    sysinfo::WinSystemFacts m_systemFacts;
    sysinfo::SystemReadouts m_readouts{m_systemFacts,
                                       [this](int id, const std::string& text) { SetItemText(id, text); }};
    smbus::WinDriverPlatform m_smbusPlatform;
    smbus::SmbusDriver m_smbus{m_smbusPlatform, m_programFolder};

    ctrl::ControllerProtocol m_protocol{m_link, *this, m_controls};
    panel::PanelControls m_controls{
        *this, m_protocol, {m_files, m_displaySystem, m_adapters, m_mixerDevice}};
    panel::PanelRequests m_requests{m_controls, m_controls.Brightness(), m_controls.Speed(),
                                    m_controls.Radios(), *this};

    // The battery profile, set through the request operation.
    panel::WinPowerStatus m_powerStatus;
    panel::BatteryProfileStore m_profileStore{m_files};
    panel::RequestProfileTarget m_profileTarget{m_requests, [this] { return CurrentReadiness(); }};
    panel::BatterySwitch m_batterySwitch{m_profileStore, m_powerStatus, m_profileTarget};
    panel::ProfileRequests m_profileRequests{m_batterySwitch, m_profileStore, m_powerStatus, m_requests};

    // The display's pictures go last, after its window.
    COsdPictures m_osdPictures;
    std::unique_ptr<COsdDlg> m_osd;
};
