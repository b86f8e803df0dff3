// What the camera program asks of the platform's video-capture window. Each
// request is skipped silently when no capture window exists.
#pragma once
#include <string>

#include "camera/CaptureSettings.h"

namespace camera {

// The two driver capabilities the program looks at.
struct DriverCaps {
    bool hasOverlay = false;
    bool hasSourceDialog = false;
};

class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;
    // Creates the capture window unless it exists; true when one exists.
    virtual bool Create() = 0;
    // Connects capture driver 0; true when it connected.
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    // Zeroed when nothing answers.
    virtual DriverCaps Caps() = 0;
    virtual void SetPreviewRate(unsigned msPerFrame) = 0;
    virtual void SetScale(bool on) = 0;
    virtual void SetPreview(bool on) = 0;
    virtual void SetOverlay(bool on) = 0;
    // True when `format` now holds the driver's current format.
    virtual bool GetVideoFormat(VideoFormat& format) = 0;
    virtual void SetVideoFormat(const VideoFormat& format) = 0;
    // Returns when the user closes the driver's dialog.
    virtual void ShowSourceDialog() = 0;
    // Captures one frame and shows it frozen; the live preview stops.
    virtual void GrabFrame() = 0;
    // Writes the frame last captured to `path` as a bitmap file; false when
    // the file was not written (or there is no capture window).
    virtual bool SaveFrame(const std::string& path) = 0;
    virtual void Stop() = 0;
};

}  // namespace camera
