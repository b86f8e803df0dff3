// Start-up, window behaviour, the timer dispatcher, the settings file and
// the exit sequence of the main dialog.
#include "panel/shell/TavWinDlg.h"

#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "res/resource.h"

namespace {

// The buttons that do nothing share one handler.
constexpr int kIdleButtons[] = {IDC_SPARE_BUTTON, IDC_PM_TEST, IDC_SPARE_TOGGLE};

}  // namespace

CTavWinDlg::CTavWinDlg() : fx::Dialog(IDD) {
    m_hIcon = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME));

    OnMessage(WM_WINDOWPOSCHANGING, [this](WPARAM, LPARAM l) {
        // Keeps the window hidden at creation (its template is visible) and
        // whenever anything else tries to show it.
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(l)) {
            if (m_shown)
                pos->flags |= SWP_SHOWWINDOW;
            else
                pos->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        }
        return fx::Handled::Default();
    });
    OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) {
        HideToTray();
        return fx::Handled{};
    });
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
        TearDown("WM_DESTROY");
        return fx::Handled::Default();
    });
    OnMessage(WM_ENDSESSION, [this](WPARAM, LPARAM) {
        TearDown("WM_ENDSESSION");
        return fx::Handled::Default();
    });
    OnMessage(WM_HIDLINK_DATA, [this](WPARAM, LPARAM) {
        return fx::Handled::With(m_protocol.OnHidLinkData());
    });
    OnMessage(WM_TRAY_NOTIFY, [this](WPARAM w, LPARAM l) {
        return fx::Handled::With(OnTrayNotify(w, l));
    });
    OnMessage(CTrayIcon::TaskbarCreatedMessage(), [this](WPARAM, LPARAM) {
        return fx::Handled::With(OnTaskbarCreated());
    });
    OnMessage(WM_USERPROG_CHANGED, [this](WPARAM, LPARAM) {
        LoadUserProgramTable();
        return fx::Handled::With(0);
    });

    OnCommand(IDC_CALIBRATE, [this] { OnCalibrateButton(); }, BN_CLICKED);
    OnCommand(IDC_BATTERY, [this] { OnCompanionButton(suite::kTitleBattery, suite::kFileBattery); },
              BN_CLICKED);
    OnCommand(IDC_TIMER, [this] { OnCompanionButton(suite::kTitleTimer, suite::kFileTimer); },
              BN_CLICKED);
    OnCommand(IDC_FNKEYS, [this] { OnCompanionButton(suite::kTitleFnKeys, suite::kFileFnKeys); },
              BN_CLICKED);
    for (int id : kIdleButtons) OnCommand(id, [] {}, BN_CLICKED);
    RegisterTimers();
    RegisterControlHandlers();
}

CTavWinDlg::~CTavWinDlg() = default;

bool CTavWinDlg::OnInitDialog() {
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);  // 2
    SetProgramIcon(IDR_MAINFRAME);             // 3
    g_hMainWnd = hwnd();                       // 4
    ShowPanel(SW_HIDE);                        // 5
    LoadOsdPictures();                         // 6
    SetButtonIcons();                          // 7
    LoadSettings();                            // 8
    LoadUserProgramTable();                    // 9
    ResetOsdState();
    CreateOsd();                               // 11
    AddTrayIcon();                             // 12
    InitBrightnessSlider();                    // 13
    InitLan();                                 // 14
    InitWan();
    InitBluetooth();
    InitCamera();
    ShowMemorySize();                          // 15
    ShowDiskSize();
    ShowProcessorInfo();
    ShowBiosDate();
    ShowProgramVersions();
    m_displayModes.InitOrientation();          // 16
    OpenSmbusDriver();                         // 17
    InitSpeedControls();                       // 18
    m_protocol.StartLink();                    // 19
    fx::Dialog::ShowItem(IDC_PM_TEST, false);  // 20
    EnsureAdaptiveThrottle();                  // 21
    RegisterDeviceNotifications();             // 22
    InitMixer();                               // 23
    StartRelay();                              // 24
    return true;
}

void CTavWinDlg::SetButtonIcons() {
    const struct {
        int button;
        int icon;
    } pictures[] = {
        {IDC_CALIBRATE, IDI_CALIBRATE}, {IDC_CAMERA_PROGRAM, IDI_CAMERA}, {IDC_BATTERY, IDI_BATTERY},
        {IDC_TIMER, IDI_TIMER},         {IDC_FNKEYS, IDI_FNKEYS},         {IDC_DISPLAY_SETTING, IDI_DISPLAY},
    };
    for (const auto& p : pictures) {
        // Shared icons of the standard size: the system frees them.
        HANDLE icon = LoadImageA(fx::Instance(), MAKEINTRESOURCEA(p.icon), IMAGE_ICON, 0, 0,
                                 LR_DEFAULTSIZE | LR_SHARED);
        SendItem(p.button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
}

// --- window behaviour ---

void CTavWinDlg::ShowPanel(int showCommand) {
    m_shown = showCommand == SW_SHOW;
    if (showCommand == SW_SHOW) {
        CenterOnScreen();
        ShowWindow(hwnd(), SW_SHOWNORMAL);
    } else {
        ShowWindow(hwnd(), showCommand);
    }
}

void CTavWinDlg::HideToTray() {
    ShowPanel(SW_HIDE);
    if (!m_tray.added()) AddTrayIcon();
}

void CTavWinDlg::OnOK() { HideToTray(); }

void CTavWinDlg::OnCancel() { HideToTray(); }

void CTavWinDlg::TogglePanel() { ShowPanel(m_shown ? SW_HIDE : SW_SHOW); }

void CTavWinDlg::BeforeDispatch(UINT msg, WPARAM, LPARAM) {
    if (msg == WM_DISPLAYCHANGE) OnDisplayChange();
}

void CTavWinDlg::OnDisplayChange() {
    if (m_shown) CenterOnScreen();
    m_displayModes.OnDisplayChange();
}

void CTavWinDlg::TearDown(const char* /*reason*/) {
    if (m_exiting) return;
    m_exiting = true;  // from now on no timer step runs
    if (m_shown) ShowPanel(SW_HIDE);
    if (m_tray.added()) m_tray.Remove();
    if (m_link.IsRunning()) m_link.Close();  // nothing is sent to the controller
    CloseMixer();
    SaveSettings();
    DeleteOsdPictures();
    RemoveSmbusDriver();
    StopRelay();
}

// --- timers ---

void CTavWinDlg::RegisterTimers() {
    const auto add = [this](panel::PanelTimerId id, TimerFn fn) {
        OnTimer(id, std::move(fn), panel::PanelTimerKind(id));
    };
    add(panel::kTimerSync, [this] { m_protocol.OnSyncTimer(); });
    add(panel::kTimerParse, [this] { m_protocol.OnParseTimer(); });
    add(panel::kTimerTransmit, [this] { m_protocol.FlushTransmit(); });
    add(panel::kTimerSlider, [this] { m_brightness.OnSliderTimer(); });
    add(panel::kTimerStatePush, [this] { m_protocol.OnPushTimer(); });
    add(panel::kTimerWanReset, [this] { m_radios.Wan().OnWanResetOffTimer(); });
    add(panel::kTimerWanReenable, [this] { m_radios.Wan().OnWanResetOnTimer(); });
    add(panel::kTimerLanPoll, [this] { PollLanLink(); });
    add(panel::kTimerCameraRestart, [this] { m_protocol.OnCameraRestartTimer(); });
    add(panel::kTimerOsdHide, [this] { ShowOsd(false, panel::OsdNone); });
}

bool CTavWinDlg::TimersHeld() const { return panel::PanelTimersHeld(m_power.Suspended(), m_exiting); }

// --- settings ---

void CTavWinDlg::LoadSettings() { ReportSaveError(m_settings.Load(m_state)); }

void CTavWinDlg::SaveSettings() { ReportSaveError(m_settings.Save(m_state)); }

void CTavWinDlg::ReportSaveError(panel::SaveError error) {
    if (const char* text = panel::SaveErrorText(error))
        MessageBoxA(hwnd(), text, suite::kTitlePanel, MB_OK);
}
