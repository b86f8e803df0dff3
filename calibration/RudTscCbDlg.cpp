#include "calibration/RudTscCbDlg.h"

#include <mmsystem.h>

#include "framework/Application.h"
#include "framework/Handle.h"
#include "res/resource.h"

namespace {

void DrawSegments(HDC dc, const calibration::Segment* begin, const calibration::Segment* end) {
    for (const calibration::Segment* s = begin; s != end; ++s) {
        MoveToEx(dc, s->from.x, s->from.y, nullptr);
        LineTo(dc, s->to.x, s->to.y);
    }
}

}  // namespace

CRudTscCbDlg::CRudTscCbDlg() : fx::Dialog(IDD) {
    OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
        OnPaint();
        return fx::Handled{};
    });
    OnTimer(kAnimationTimerId, [this] { OnAnimationTick(); });
    OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM point) { return OnTouch(point); });
}

bool CRudTscCbDlg::OnInitDialog() {
    AddAboutItem(IDS_ABOUTBOX, IDD_ABOUTBOX);
    SetProgramIcon(IDR_MAINFRAME);
    screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
    screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
    CoverScreen();
    PlaceVersionText();
    StartTimer(kAnimationTimerId, kAnimationPeriodMs);
    return true;
}

// Top-most and as large as the screen; the template already puts the window
// at the screen's top-left corner.
void CRudTscCbDlg::CoverScreen() {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, screenWidth_, screenHeight_,
                 SWP_NOMOVE | SWP_SHOWWINDOW);
}

// The version text keeps its size; its bottom-right corner touches the
// screen centre from the upper left.
void CRudTscCbDlg::PlaceVersionText() {
    HWND text = Item(IDC_STATIC);
    if (!text) text = GetWindow(hwnd(), GW_CHILD);
    if (!text) return;
    RECT r;
    GetWindowRect(text, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    MoveWindow(text, screenWidth_ / 2 - w - 1, screenHeight_ / 2 - h - 1, w, h, TRUE);
}

calibration::Size CRudTscCbDlg::ClientSize() const {
    RECT r;
    GetClientRect(hwnd(), &r);
    return calibration::Size{r.right - r.left, r.bottom - r.top};
}

void CRudTscCbDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    if (IsIconic(hwnd())) {
        if (HICON icon = programIcon()) {
            const calibration::Size client = ClientSize();
            DrawIcon(dc, (client.width - GetSystemMetrics(SM_CXICON) + 1) / 2,
                     (client.height - GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
        }
    } else {
        const calibration::FullGrid grid = calibration::GridSegments(ClientSize());
        DrawSegments(dc, grid.data(), grid.data() + grid.size());
    }
    EndPaint(hwnd(), &ps);
}

void CRudTscCbDlg::OnAnimationTick() {
    const calibration::Size client = ClientSize();
    const calibration::TickAction action = sequence_.Tick(client);
    if (action.kind == calibration::TickAction::Kind::Finish) {
        OnOK();
        return;
    }
    fx::WindowDC dc(hwnd());
    if (!dc.get()) return;
    if (action.kind == calibration::TickAction::Kind::ClearTarget) {
        ClearTarget(dc.get(), action.target, client);
    } else {
        DrawPicture(dc.get(), action.target, action.bitmap);
    }
}

// A white square with a black outline, then the grid again, its lines kept
// off the version text at the centre; they cross at the target.
void CRudTscCbDlg::ClearTarget(HDC dc, calibration::Point target, calibration::Size client) {
    using calibration::kTargetHalf;
    fx::SelectGuard brush(dc, GetStockObject(WHITE_BRUSH));
    fx::SelectGuard pen(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, target.x - kTargetHalf, target.y - kTargetHalf, target.x + kTargetHalf,
              target.y + kTargetHalf);
    const calibration::GappedGrid grid = calibration::GapGridSegments(client);
    DrawSegments(dc, grid.data(), grid.data() + grid.size());
}

// The picture ANDed into the screen: its white parts leave the screen as it is.
void CRudTscCbDlg::DrawPicture(HDC dc, calibration::Point target, int bitmapId) {
    using calibration::kTargetHalf;
    using calibration::kTargetSize;
    fx::Bitmap picture(LoadBitmapA(fx::Instance(), MAKEINTRESOURCEA(bitmapId)));
    if (!picture) return;
    fx::MemoryDC memory(dc);
    if (!memory.get()) return;
    fx::SelectGuard select(memory.get(), picture.get());
    BitBlt(dc, target.x - kTargetHalf, target.y - kTargetHalf, kTargetSize, kTargetSize,
           memory.get(), 0, 0, SRCAND);
}

fx::Handled CRudTscCbDlg::OnTouch(LPARAM point) {
    // Client coordinates as signed 16-bit values, as the platform packs them.
    const calibration::Point touch{static_cast<short>(LOWORD(point)),
                                   static_cast<short>(HIWORD(point))};
    const calibration::TouchResult result = sequence_.Touch(touch);
    if (!result.accepted) return fx::Handled::Default();
    PlaySoundA(MAKEINTRESOURCEA(IDR_CHIME), fx::Instance(), SND_RESOURCE | SND_ASYNC);
    // Wipes the old target; painting draws the plain grid again.
    InvalidateRect(hwnd(), nullptr, TRUE);
    if (result.finished) {
        OnOK();
        return fx::Handled{};
    }
    return fx::Handled::Default();
}
