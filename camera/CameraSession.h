// The camera program's behaviour behind its main dialog: the capture
// session (connect, preview rate, video size, source dialog, shutdown), the
// enabled controls per mode, the keys, and the picture-taking operations
// (snapshot, preview, save, self-timer, flash through the control panel's
// backlight, hand-over to the video program).
#pragma once
#include <cstdint>

#include "camera/CameraView.h"
#include "camera/CaptureDevice.h"
#include "camera/VideoProgramSearch.h"

namespace camera {

enum class CameraMode { Preview = 0, Still = 1 };

// Window timers of the main dialog.
constexpr unsigned kSelfTimerId = 200;
constexpr unsigned kSelfTimerPeriodMs = 1000;
constexpr unsigned kFlashTimerId = 201;
constexpr unsigned kFlashDelayMs = 500;

// Controller command through the panel, and the level that lights the
// screen fully.
constexpr std::uint32_t kBrightnessCommand = 0xE1;
constexpr int kFlashLevel = 255;
// Restored after a flash that got no answer from the panel: the panel's
// own default level.
constexpr int kDefaultBrightness = 43;

// Command codes of the 0x408 requests: command byte in bits 16-23, level in
// bits 8-15, two hexadecimal digits.
constexpr std::uint32_t BrightnessCode(int level) {
    return kBrightnessCommand << 16 | (static_cast<std::uint32_t>(level) & 0xFF) << 8 | 2;
}

// Virtual-key code acted on at key-up, besides suite::kKeyEscape.
constexpr unsigned kKeySnapshot = 0x34;  // the "4" key

constexpr char kNotConnectedText[] = "Camera is not connected!";
constexpr char kVideoProgramMissingText[] = "Video program moviemk.exe is not found!";
// Followed by the path of the program or of the picture's file.
constexpr char kVideoProgramNotStartedText[] = "Can not start the video program\n";
constexpr char kPictureNotSavedText[] = "Can not save the picture to\n";

class CameraSession {
public:
    CameraSession(CaptureDevice& capture, CameraView& view, ProgramPlaces& places)
        : capture_(capture), view_(view), places_(places) {}

    // Dialog initialisation: the lists and button pictures, then (once the
    // frames exist) the connection. A failed connect has told the user.
    void FillControls();
    bool ConnectCamera();

    // Confirmed choices in the lists.
    void OnRateChosen();
    void OnSizeChosen();

    void OnSourceButton();
    void OnPreviewButton();
    void OnSnapshotButton();
    // Writes the still to a chosen file and returns to the live picture; a
    // file that cannot be written is reported and the still stays, so that
    // another place can be chosen.
    void OnSaveButton();
    void OnFlashButton();
    void ToggleSelfTimer();
    // Hands the camera over to the video program, found only where it is
    // installed, and ends the program. When it cannot be found or started
    // the user is told and the camera stays with this program.
    void OnStartButton();
    void OnStopButton();

    // The window timers, each while it runs: a second of the countdown,
    // and the end of the flash's delay.
    void OnSelfTimerTick();
    void OnFlashTimer() { EndFlash(true); }
    // 0x409 from the panel.
    void OnPanelReply(std::uint32_t commandCode);
    // Key-up (plain or system); false when the key is not the program's.
    bool OnKeyUp(unsigned virtualKey);

    // Cancels a countdown, hides the frame and disconnects the driver;
    // runs once, later calls do nothing.
    void Shutdown();

    void ShowFrame(bool show);
    void SelectSizeEntry();
    void UpdateControls();

    CameraMode mode() const { return mode_; }
    bool connected() const { return connected_; }
    bool shutdownDone() const { return shutdownDone_; }
    bool sourceDialogOpen() const { return sourceDialogBusy_; }
    int countdown() const { return countdown_; }
    int savedBrightness() const { return savedBrightness_; }
    int selfTimer() const { return selfTimer_; }
    int flashTimer() const { return flashTimer_; }

private:
    void SetPreviewRate();
    void StartFlash();
    // Stops the flash timer, gives the panel back its level and hides the
    // white screen; with takePicture the frame is grabbed first if the flash
    // is still chosen.
    void EndFlash(bool takePicture);

    CaptureDevice& capture_;
    CameraView& view_;
    ProgramPlaces& places_;
    DriverCaps caps_;
    CameraMode mode_ = CameraMode::Preview;
    std::uint8_t savedBrightness_ = kDefaultBrightness;
    int countdown_ = 0;
    int selfTimer_ = 0;
    int flashTimer_ = 0;
    bool connected_ = false;
    bool sourceDialogBusy_ = false;
    bool shutdownDone_ = false;
};

}  // namespace camera
