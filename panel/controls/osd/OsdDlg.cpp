#include "panel/controls/osd/OsdDlg.h"
#include "panel/res/resource.h"

namespace {

constexpr int kFrame = 6;       // window = picture + 6 pixels each way
constexpr int kTextHeight = 18;
constexpr int kPercentFromBottom = 38;

SIZE WindowSize(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

COsdDlg::COsdDlg(const COsdPictures& pictures) : fx::Dialog(IDD), pictures_(pictures) {
    OnMessage(WM_SHOWWINDOW, [this](WPARAM shown, LPARAM) {
        if (shown) CentreOnShow();
        return fx::Handled::Default();
    });
}

COsdDlg::~COsdDlg() {
    if (hwnd() && IsWindow(hwnd())) DestroyWindow(hwnd());
}

bool COsdDlg::OnInitDialog() {
    font_.reset(CreateFontA(kTextHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0,
                            0, 0, 0, "Arial"));
    SendItem(IDC_OSD_RESOLUTION, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    SendItem(IDC_OSD_PERCENT, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    FitAroundPicture();
    // The template asks to stay on top (system-modal); not every platform
    // turns that into a topmost window, so ask for it directly.
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

// Text lines: their own width, 18 pixels high, centred across the window;
// the resolution line in the middle of the upper half, the percent line 38
// pixels above the bottom edge.
void COsdDlg::FitAroundPicture() {
    const SIZE picture = WindowSize(Item(IDC_OSD_PICTURE));
    SetWindowPos(hwnd(), nullptr, 0, 0, picture.cx + kFrame, picture.cy + kFrame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE window = WindowSize(hwnd());
    const LONG W = window.cx, H = window.cy;

    const LONG resolutionWidth = WindowSize(Item(IDC_OSD_RESOLUTION)).cx;
    MoveWindow(Item(IDC_OSD_RESOLUTION), (W - resolutionWidth) / 2, (H / 2 - kTextHeight) / 2,
               resolutionWidth, kTextHeight, TRUE);
    const LONG percentWidth = WindowSize(Item(IDC_OSD_PERCENT)).cx;
    MoveWindow(Item(IDC_OSD_PERCENT), (W - percentWidth) / 2, H - kPercentFromBottom, percentWidth,
               kTextHeight, TRUE);
}

void COsdDlg::CentreOnShow() {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT area = work;
    HWND owner = GetWindow(hwnd(), GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    const SIZE size = WindowSize(hwnd());
    LONG x = (area.left + area.right - size.cx) / 2;
    LONG y = (area.top + area.bottom - size.cy) / 2;
    // Over a panel near the edge, stay inside the work area.
    if (x + size.cx > work.right) x = work.right - size.cx;
    if (y + size.cy > work.bottom) y = work.bottom - size.cy;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool COsdDlg::IsShown() const { return hwnd() && IsWindowVisible(hwnd()); }

void COsdDlg::Show() { ShowWindow(hwnd(), SW_SHOW); }

void COsdDlg::Hide() { ShowWindow(hwnd(), SW_HIDE); }

void COsdDlg::SetPicture(int pictureId) {
    HBITMAP bitmap = pictures_.Get(pictureId);
    if (!bitmap) return;
    HBITMAP previous = reinterpret_cast<HBITMAP>(
        SendItem(IDC_OSD_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // The first picture replaced is the control's own copy from the
    // template; ours stay loaded for the next time.
    if (previous && previous != bitmap && !pictures_.Owns(previous)) DeleteObject(previous);
}

void COsdDlg::SetResolutionText(const std::string& text) {
    SetItemText(IDC_OSD_RESOLUTION, text.c_str());
}

void COsdDlg::SetPercentText(const std::string& text) { SetItemText(IDC_OSD_PERCENT, text.c_str()); }

void COsdDlg::ShowResolutionText(bool shown) { ShowItem(IDC_OSD_RESOLUTION, shown); }

void COsdDlg::ShowPercentText(bool shown) { ShowItem(IDC_OSD_PERCENT, shown); }

std::unique_ptr<COsdDlg> CreateOsd(HWND panel, const COsdPictures& pictures) {
    auto osd = std::make_unique<COsdDlg>(pictures);
    if (!osd->Create(panel)) return nullptr;
    return osd;
}
