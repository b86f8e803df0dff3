#include "camera/CaptureWindow.h"

#include <vfw.h>

namespace {

constexpr char kWindowName[] = "TavCamCapWnd";
// Large enough for any picture the size list offers; the frame clips it.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;

static_assert(camera::VideoFormat::kSize == sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD),
              "the format record is the header and one colour entry");

}  // namespace

LRESULT CaptureWindow::Send(UINT message, WPARAM w, LPARAM l) const {
    if (!wnd_ || !IsWindow(wnd_)) return 0;
    return SendMessageA(wnd_, message, w, l);
}

bool CaptureWindow::Create() {
    if (!wnd_)
        wnd_ = capCreateCaptureWindowA(kWindowName, WS_CHILD | WS_VISIBLE, 0, 0, kWindowWidth,
                                       kWindowHeight, parent_, 0);
    return wnd_ != nullptr;
}

bool CaptureWindow::Connect() { return Send(WM_CAP_DRIVER_CONNECT, 0, 0) != 0; }

void CaptureWindow::Disconnect() { Send(WM_CAP_DRIVER_DISCONNECT, 0, 0); }

camera::DriverCaps CaptureWindow::Caps() {
    // 44 bytes in the 32-bit build; the record holds handles, so the 64-bit
    // one is larger, and the size sent is always the record's own.
    CAPDRIVERCAPS caps{};
    Send(WM_CAP_DRIVER_GET_CAPS, sizeof caps, reinterpret_cast<LPARAM>(&caps));
    return camera::DriverCaps{caps.fHasOverlay != FALSE, caps.fHasDlgVideoSource != FALSE};
}

void CaptureWindow::SetPreviewRate(unsigned msPerFrame) { Send(WM_CAP_SET_PREVIEWRATE, msPerFrame, 0); }

void CaptureWindow::SetScale(bool on) { Send(WM_CAP_SET_SCALE, on ? TRUE : FALSE, 0); }

void CaptureWindow::SetPreview(bool on) { Send(WM_CAP_SET_PREVIEW, on ? TRUE : FALSE, 0); }

void CaptureWindow::SetOverlay(bool on) { Send(WM_CAP_SET_OVERLAY, on ? TRUE : FALSE, 0); }

bool CaptureWindow::GetVideoFormat(camera::VideoFormat& format) {
    camera::VideoFormat read;
    if (Send(WM_CAP_GET_VIDEOFORMAT, camera::VideoFormat::kSize,
             reinterpret_cast<LPARAM>(read.bytes().data())) == 0)
        return false;
    format = read;
    return true;
}

void CaptureWindow::SetVideoFormat(const camera::VideoFormat& format) {
    // The driver reads the record; a copy keeps the caller's untouched.
    camera::VideoFormat sent = format;
    Send(WM_CAP_SET_VIDEOFORMAT, camera::VideoFormat::kSize,
         reinterpret_cast<LPARAM>(sent.bytes().data()));
}

void CaptureWindow::ShowSourceDialog() { Send(WM_CAP_DLG_VIDEOSOURCE, 0, 0); }

void CaptureWindow::GrabFrame() { Send(WM_CAP_GRAB_FRAME, 0, 0); }

bool CaptureWindow::SaveFrame(const std::string& path) {
    return Send(WM_CAP_FILE_SAVEDIBA, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
}

void CaptureWindow::Stop() { Send(WM_CAP_STOP, 0, 0); }
