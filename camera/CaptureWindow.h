// The platform's video-capture window (Video for Windows), created as a
// child of the preview frame. Every request goes to it synchronously and
// is skipped when there is no capture window.
#pragma once
#include <windows.h>

#include "camera/CaptureDevice.h"

class CaptureWindow : public camera::CaptureDevice {
public:
    // The window the capture window is created in.
    void SetParent(HWND parent) { parent_ = parent; }
    HWND hwnd() const { return wnd_; }

    bool Create() override;
    bool Connect() override;
    void Disconnect() override;
    camera::DriverCaps Caps() override;
    void SetPreviewRate(unsigned msPerFrame) override;
    void SetScale(bool on) override;
    void SetPreview(bool on) override;
    void SetOverlay(bool on) override;
    bool GetVideoFormat(camera::VideoFormat& format) override;
    void SetVideoFormat(const camera::VideoFormat& format) override;
    void ShowSourceDialog() override;
    void GrabFrame() override;
    bool SaveFrame(const std::string& path) override;
    void Stop() override;

private:
    LRESULT Send(UINT message, WPARAM w, LPARAM l) const;

    HWND parent_ = nullptr;
    HWND wnd_ = nullptr;
};
