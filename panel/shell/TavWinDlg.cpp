// Wiring, start-up, window behaviour and the exit of the main dialog.
#include "panel/shell/TavWinDlg.h"

#include <commctrl.h>

#include "common/PanelRequest.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "panel/controls/display/DisplaySettingDlg.h"
#include "panel/controls/speed/WinPowerSchemes.h"
#include "panel/link/LinkErrors.h"
#include "panel/res/PanelTimers.h"

namespace {

// The buttons that do nothing share one handler.
constexpr int kIdleButtons[] = {IDC_SPARE_BUTTON, IDC_PM_TEST, IDC_SPARE_TOGGLE};
// The "ON"/"OFF" boxes and the WAN "Reset" button.
constexpr int kRadioButtons[] = {IDC_WAN_ON, IDC_WAN_OFF, IDC_WAN_RESET, IDC_BT_ON, IDC_BT_OFF,
                                 IDC_LAN_ON, IDC_LAN_OFF, IDC_CAMERA_ON, IDC_CAMERA_OFF};

}  // namespace

CTavWinDlg::CTavWinDlg() : fx::Dialog(IDD) {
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
        TearDown();
        return fx::Handled::Default();
    });
    // wParam FALSE: another program cancelled the logoff or shutdown, and the
    // session goes on with the panel in it.
    OnMessage(WM_ENDSESSION, [this](WPARAM w, LPARAM) {
        if (w) TearDown();
        return fx::Handled::Default();
    });
    OnMessage(WM_HIDLINK_DATA, [this](WPARAM w, LPARAM) {
        if (w != ctrl::kLinkGoneNotice) return fx::Handled::With(m_protocol.OnHidLinkData());
        if (!m_exiting) m_protocol.OnLinkLost();
        return fx::Handled::With(0);
    });
    OnMessage(WM_TRAY_NOTIFY, [this](WPARAM, LPARAM l) { return fx::Handled::With(OnTrayNotify(l)); });
    OnMessage(CTrayIcon::TaskbarCreatedMessage(), [this](WPARAM, LPARAM) {
        return fx::Handled::With(OnTaskbarCreated());
    });
    OnMessage(WM_USERPROG_CHANGED, [this](WPARAM, LPARAM) {
        m_controls.LoadUserPrograms();
        return fx::Handled::With(0);
    });
    OnMessage(WM_PANEL_COMMAND, [this](WPARAM w, LPARAM l) {
        return fx::Handled::With(OnPanelCommand(w, l));
    });
    OnMessage(WM_COPYDATA, [this](WPARAM w, LPARAM l) {
        return fx::Handled::With(
            OnCopyData(reinterpret_cast<HWND>(w), reinterpret_cast<const COPYDATASTRUCT*>(l)));
    });
    OnMessage(kShowHeldErrors, [this](WPARAM, LPARAM) {
        ShowHeldErrors();
        return fx::Handled::With(0);
    });
    OnMessage(WM_WAN_ON, [this](WPARAM w, LPARAM) { return fx::Handled::With(OnWanRequest(true, w)); });
    OnMessage(WM_WAN_OFF, [this](WPARAM w, LPARAM) { return fx::Handled::With(OnWanRequest(false, w)); });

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

void CTavWinDlg::RegisterTimers() {
    const auto add = [this](panel::PanelTimerId id, TimerFn fn) {
        OnTimer(id, std::move(fn), panel::PanelTimerKind(id));
    };
    add(panel::kTimerSync, [this] { m_protocol.OnSyncTimer(); });
    add(panel::kTimerParse, [this] { m_protocol.OnParseTimer(); });
    add(panel::kTimerTransmit, [this] { m_protocol.FlushTransmit(); });
    add(panel::kTimerStatePush, [this] { m_protocol.OnPushTimer(); });
    add(panel::kTimerSlider, [this] { m_controls.Brightness().OnSliderTimer(); });
    add(panel::kTimerWanReset, [this] { m_controls.Radios().Wan().OnWanResetOffTimer(); });
    add(panel::kTimerWanReenable, [this] { m_controls.Radios().Wan().OnWanResetOnTimer(); });
    add(panel::kTimerLanPoll, [this] { m_controls.Radios().Lan().PollLanLink(); });
    add(panel::kTimerCameraRestart, [this] { m_controls.Radios().Camera().OnCameraRestartTimer(); });
    add(panel::kTimerOsdHide, [this] { m_controls.Osd().OnHideTimer(); });
    add(panel::kTimerSettingsRetry, [this] { m_controls.CatchUpSettings(); });
    add(panel::kTimerPowerSource, [this] { OnPowerSourceTimer(); });
}

bool CTavWinDlg::TimersHeld() const {
    return panel::PanelTimersHeld(m_controls.Power().Suspended(), m_exiting);
}

// The windows' messages, buttons, lists and notifications of the controls.
void CTavWinDlg::RegisterControlHandlers() {
    OnMessage(WM_POWERBROADCAST, [this](WPARAM w, LPARAM) {
        if (w == PBT_APMPOWERSTATUSCHANGE) OnPowerStatusChange();
        return fx::Handled::With(m_controls.Power().OnPowerBroadcast(static_cast<unsigned>(w)));
    });
    OnMessage(WM_DEVICECHANGE, [this](WPARAM w, LPARAM l) {
        panel::HandleDeviceChange(w, l, m_controls.Radios().Lan());
        return fx::Handled::With(0);
    });
    OnMessage(panel::MixerReader::kControlChangeMessage, [this](WPARAM w, LPARAM l) {
        m_controls.Mixer().OnMixerControlChange(static_cast<uintptr_t>(w), static_cast<uint32_t>(l));
        return fx::Handled::With(0);
    });

    // Every redraw of the brightness slider (a drag, a click, a new position).
    OnNotify(IDC_BRIGHTNESS, NM_CUSTOMDRAW, [this](NMHDR&) {
        return static_cast<LRESULT>(m_controls.Brightness().OnSliderCustomDraw());
    });
    // The slider's scroll notices (a drag, a key, the thumb let go) settle the
    // position the same way: a hidden panel never redraws its slider, and a
    // position set from another process while it is hidden must still reach
    // the controller.
    OnMessage(WM_HSCROLL, [this](WPARAM, LPARAM l) {
        if (reinterpret_cast<HWND>(l) != Item(IDC_BRIGHTNESS)) return fx::Handled::Default();
        m_controls.Brightness().OnSliderCustomDraw();
        return fx::Handled::With(0);
    });
    OnCommand(IDC_DISPLAY_SETTING, [this] { OnDisplaySettingButton(hwnd(), m_controls.Display()); },
              BN_CLICKED);
    OnCommand(IDC_SPEED_MODE, [this] { m_controls.Speed().ApplySpeedMode(); }, CBN_SELENDOK);
    OnCommand(IDC_FULL_SPEED, [this] { m_controls.Speed().ToggleFullSpeed(); }, BN_CLICKED);
    OnCommand(IDC_LAN_POWER_MODE, [this] { m_controls.Radios().Lan().ApplyLanPowerMode(); },
              CBN_SELENDOK);
    for (int id : kRadioButtons)
        OnCommand(id, [this, id] { m_controls.Radios().OnButtonClicked(id); }, BN_CLICKED);
    // Starts the camera program unless it runs, then hides to the tray.
    OnCommand(IDC_CAMERA_PROGRAM, [this] {
        if (m_controls.Radios().Camera().OnCameraButton()) OnOK();
    }, BN_CLICKED);
}

bool CTavWinDlg::OnInitDialog() {
    // First, so that a box of the start-up is never taken for the window
    // that answers requests.
    SetPropA(hwnd(), suite::kRequestWindowProperty, reinterpret_cast<HANDLE>(1));
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);
    ShowPanel(SW_HIDE);
    m_osdPictures.Load();
    SetButtonIcons();
    m_controls.LoadModel();
    m_profileStore.Load();
    CreateOsd();
    AddTrayIcon();
    m_controls.InitControls();
    m_readouts.ShowAll();
    m_smbusPlatform.SetOwner(hwnd());
    m_smbus.OpenSmbusDriver();
    m_protocol.StartLink(hwnd());
    // A panel started on battery applies the profile once synchronised.
    OnPowerStatusChange();
    fx::Dialog::ShowItem(IDC_PM_TEST, false);
    panel::WinPowerSchemes schemes;
    m_controls.Speed().EnsureAdaptiveThrottle(schemes);
    m_deviceNotifications.RegisterDeviceNotifications(hwnd());
    // The mixer's change notices come to the panel window.
    m_mixerDevice.SetCallbackWindow(hwnd());
    m_controls.InitMixer();
    StartRelay();
    ReadOwnVersion();
    m_started = true;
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

void CTavWinDlg::CreateOsd() {
    m_osd = ::CreateOsd(hwnd(), m_osdPictures);
    m_controls.Osd().AttachWindow(m_osd.get());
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

void CTavWinDlg::BeforeDispatch(UINT msg, WPARAM, LPARAM) {
    if (msg == WM_DISPLAYCHANGE) OnDisplayChange();
}

void CTavWinDlg::OnDisplayChange() {
    if (m_shown) CenterOnScreen();
    m_controls.Display().OnDisplayChange();
}

void CTavWinDlg::TearDown() {
    if (m_exiting) return;
    m_exiting = true;  // from now on no timer step runs
    if (m_shown) ShowPanel(SW_HIDE);
    if (m_tray.added()) m_tray.Remove();
    if (m_link.IsRunning()) m_link.Close();  // nothing is sent to the controller
    m_controls.Mixer().CloseMixer();
    m_controls.SaveSettings();
    m_osdPictures.Free();
    m_smbus.RemoveSmbusDriver();
    StopRelay();
    RemovePropA(hwnd(), suite::kRequestWindowProperty);
}
