#include "camera/TavCamDlg.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>
#include <ctime>

#include "camera/FramePlacement.h"
#include "camera/SaveFileName.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "framework/Handle.h"

namespace {

camera::ScreenRect WindowRectOf(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return camera::ScreenRect{r.left, r.top, r.right, r.bottom};
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

}  // namespace

CTavCamDlg::CTavCamDlg(CaptureWindow& capture)
    : fx::Dialog(IDD), capture_(capture), session_(capture, *this, places_) {
    OnMessage(WM_PANEL_REPLY, [this](WPARAM, LPARAM l) {
        session_.OnPanelReply(static_cast<std::uint32_t>(l));
        return fx::Handled::With(0);
    });
    OnTimer(camera::kSelfTimerId, [this] { session_.OnSelfTimerTick(); });
    OnTimer(camera::kFlashTimerId, [this] { session_.OnFlashTimer(); });
    // Shutdown runs once, whichever of these reaches it first.
    OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) {
        session_.Shutdown();
        return fx::Handled::Default();
    });
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
        session_.Shutdown();
        return fx::Handled::Default();
    });
    // wParam FALSE: the logoff or shutdown was cancelled; the camera stays.
    OnMessage(WM_ENDSESSION, [this](WPARAM w, LPARAM) {
        if (w) session_.Shutdown();
        return fx::Handled::Default();
    });
    OnMessage(WM_WINDOWPOSCHANGED, [this](WPARAM, LPARAM) {
        KeepFrameGlued();
        return fx::Handled::Default();
    });
    OnMessage(WM_SHOWWINDOW, [this](WPARAM shown, LPARAM) {
        if (shown) CentreWithFrame();
        return fx::Handled::Default();
    });
    for (UINT message : {WM_KEYUP, WM_SYSKEYUP}) {
        OnMessage(message, [this](WPARAM key, LPARAM) {
            return session_.OnKeyUp(static_cast<unsigned>(key)) ? fx::Handled{} : fx::Handled::Default();
        });
    }

    OnCommand(IDC_SOURCE, [this] { session_.OnSourceButton(); }, BN_CLICKED);
    OnCommand(IDC_SIZE_LIST, [this] { session_.OnSizeChosen(); }, CBN_SELENDOK);
    OnCommand(IDC_RATE_LIST, [this] { session_.OnRateChosen(); }, CBN_SELENDOK);
    OnCommand(IDC_PREVIEW, [this] { session_.OnPreviewButton(); }, BN_CLICKED);
    OnCommand(IDC_CAMERA_TIMER, [this] { session_.ToggleSelfTimer(); }, BN_CLICKED);
    OnCommand(IDC_SNAPSHOT, [this] { session_.OnSnapshotButton(); }, BN_CLICKED);
    OnCommand(IDC_SAVE_TO_FILE, [this] { session_.OnSaveButton(); }, BN_CLICKED);
    OnCommand(IDC_CAMERA_FLASH, [this] { session_.OnFlashButton(); }, BN_CLICKED);
    OnCommand(IDC_START, [this] { session_.OnStartButton(); }, BN_CLICKED);
    OnCommand(IDC_STOP, [this] { session_.OnStopButton(); }, BN_CLICKED);
}

bool CTavCamDlg::OnInitDialog() {
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);
    session_.FillControls();
    CreateFrames();
    // Without a camera the dialog never shows: the user has been told.
    if (!session_.ConnectCamera()) ExitProcess(1);
    return true;
}

// Exit and Esc: the frames are owned by the dialog and go before it, so the
// driver is let go while its window still exists.
void CTavCamDlg::OnOK() {
    session_.Shutdown();
    fx::Dialog::OnOK();
}

void CTavCamDlg::CreateFrames() {
    frame_.Create(hwnd());
    flash_.Create(hwnd());
    if (frame_.hwnd()) ShowWindow(GetDlgItem(frame_.hwnd(), IDC_FRAME_BACKGROUND), SW_HIDE);
    capture_.SetParent(frame_.hwnd());
}

bool CTavCamDlg::IsOwnWindow(HWND wnd) const {
    for (HWND own : {hwnd(), frame_.hwnd(), flash_.hwnd()}) {
        if (own && (wnd == own || IsChild(own, wnd))) return true;
    }
    return false;
}

bool CTavCamDlg::PreTranslateMessage(MSG& msg) {
    if (!IsKeyMessage(msg.message) || !hwnd() || !IsOwnWindow(msg.hwnd)) return false;
    SendMessageA(hwnd(), msg.message, msg.wParam, msg.lParam);
    return true;
}

void CTavCamDlg::KeepFrameGlued() {
    HWND frame = frame_.hwnd();
    if (!frame || !IsWindowVisible(frame)) return;
    const camera::Position at = camera::GluedFramePosition(WindowRectOf(hwnd()));
    const camera::Extent size = WindowRectOf(frame).extent();
    MoveWindow(frame, at.x, at.y, size.width, size.height, TRUE);
}

void CTavCamDlg::CentreWithFrame() {
    const camera::Extent screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const camera::Extent dialog = WindowRectOf(hwnd()).extent();
    const camera::Extent frame =
        frame_.hwnd() ? WindowRectOf(frame_.hwnd()).extent() : camera::Extent{};
    const camera::Position at = camera::CentredDialogPosition(screen, dialog, frame);
    MoveWindow(hwnd(), at.x, at.y, dialog.width, dialog.height, FALSE);
}

// --- camera::CameraView ---

void CTavCamDlg::AddListEntry(int list, const std::string& text) {
    SendItem(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CTavCamDlg::SelectListEntry(int list, int index) {
    SendItem(list, CB_SETCURSEL, static_cast<WPARAM>(index));
}

int CTavCamDlg::ListSelection(int list) const {
    return static_cast<int>(SendItem(list, CB_GETCURSEL));
}

void CTavCamDlg::EnableControl(int id, bool enable) { EnableItem(id, enable); }

bool CTavCamDlg::ControlEnabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }

bool CTavCamDlg::Checked(int id) const { return IsItemChecked(id); }

void CTavCamDlg::SetChecked(int id, bool checked) { CheckItem(id, checked); }

void CTavCamDlg::SetButtonIcon(int id, int iconId) {
    // Shared icons from the module's resources: loaded once, never destroyed.
    HICON icon = LoadIconA(fx::Instance(), MAKEINTRESOURCEA(iconId));
    SendItem(id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void CTavCamDlg::SetProgressRange(int maximum) { SendItem(IDC_COUNTDOWN, PBM_SETRANGE32, 0, maximum); }

void CTavCamDlg::SetProgressPosition(int position) {
    SendItem(IDC_COUNTDOWN, PBM_SETPOS, static_cast<WPARAM>(position));
}

int CTavCamDlg::StartDialogTimer(unsigned id, unsigned periodMs) {
    return StartTimer(id, periodMs) ? static_cast<int>(id) : 0;
}

void CTavCamDlg::StopDialogTimer(int id) { StopTimer(static_cast<UINT_PTR>(id)); }

void CTavCamDlg::HideFrame() {
    if (frame_.hwnd() && IsWindowVisible(frame_.hwnd())) ShowWindow(frame_.hwnd(), SW_HIDE);
}

void CTavCamDlg::ShowFrame(std::optional<camera::VideoSize> pictureSize) {
    HWND frame = frame_.hwnd();
    if (!frame) return;
    const camera::ScreenRect dialog = WindowRectOf(hwnd());
    camera::Extent size = WindowRectOf(frame).extent();
    if (pictureSize) size = {pictureSize->width, pictureSize->height};
    const camera::Position at = camera::GluedFramePosition(dialog);
    MoveWindow(frame, at.x, at.y, size.width, size.height, FALSE);
    ShowWindow(frame, SW_SHOWNORMAL);
}

void CTavCamDlg::ShowFlash() {
    HWND flash = flash_.hwnd();
    if (!flash) return;
    MoveWindow(flash, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
    ShowWindow(flash, SW_SHOWNORMAL);
    // The window's own first painting is done before it is filled, so that
    // the white stays.
    UpdateWindow(flash);
    RECT client{};
    GetClientRect(flash, &client);
    fx::WindowDC dc(flash);
    if (!dc.get()) return;
    fx::Pen pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    fx::SelectGuard usePen(dc.get(), pen.get());
    fx::SelectGuard useBrush(dc.get(), GetStockObject(WHITE_BRUSH));
    Rectangle(dc.get(), client.left, client.top, client.right, client.bottom);
}

void CTavCamDlg::HideFlash() {
    if (flash_.hwnd()) ShowWindow(flash_.hwnd(), SW_HIDE);
}

void CTavCamDlg::SendToPanel(std::uint32_t commandCode) {
    // The panel answers with 0x409 from inside its handler, before this
    // returns; a panel that hangs does not hold the camera.
    if (HWND panel = fx::FindTopWindow(suite::kTitlePanel))
        fx::SendWithTimeLimit(panel, WM_PANEL_COMMAND, reinterpret_cast<WPARAM>(hwnd()),
                              static_cast<LPARAM>(commandCode), kPanelAnswerTimeoutMs);
}

void CTavCamDlg::PlayShutterSound() {
    PlaySoundA(MAKEINTRESOURCEA(IDR_SHUTTER), fx::Instance(), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

std::optional<std::string> CTavCamDlg::AskSavePath() {
    std::array<char, 1024> file{};
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        const std::string name = camera::DefaultSaveName(*local);
        std::snprintf(file.data(), file.size(), "%s", name.c_str());
    }
    std::array<char, 1024> folder{};
    const DWORD folderLength = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());

    static const char kFilter[] = "Bitmap Files (*.bmp)\0*.bmp\0";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    const bool chosen = GetSaveFileNameA(&ofn) != FALSE;

    // The dialog may have moved the current folder while browsing.
    if (folderLength > 0 && folderLength < folder.size()) SetCurrentDirectoryA(folder.data());
    if (!chosen) return std::nullopt;
    std::snprintf(savePath_.data(), savePath_.size(), "%s", file.data());
    return std::string(savePath_.data());
}

bool CTavCamDlg::StartProgram(const std::string& path, const std::string& folder) {
    // Its own folder as its current folder, so that nothing it looks for
    // there is taken from this program's data folder.
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void CTavCamDlg::ShowError(const std::string& text) {
    MessageBoxA(hwnd(), text.c_str(), suite::kTitleCamera, MB_OK);
}

void CTavCamDlg::CloseDialog() { OnOK(); }

void CTavCamDlg::EndProgram(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }
