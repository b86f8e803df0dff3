// What the camera program's logic asks of its windows: the main dialog's
// controls and timers, the preview frame and the flash window, and the
// outside world (the control panel, the shell, sounds, message boxes).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "camera/CaptureSettings.h"

namespace camera {

class CameraView {
public:
    virtual ~CameraView() = default;

    // Controls of the main dialog, by id.
    virtual void AddListEntry(int list, const std::string& text) = 0;
    virtual void SelectListEntry(int list, int index) = 0;
    // -1 when nothing is selected.
    virtual int ListSelection(int list) const = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual bool ControlEnabled(int id) const = 0;
    virtual bool Checked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void SetButtonIcon(int id, int iconId) = 0;
    virtual void SetProgressRange(int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;

    // Window timers of the main dialog: the id while it runs, 0 when it
    // could not be started.
    virtual int StartDialogTimer(unsigned id, unsigned periodMs) = 0;
    virtual void StopDialogTimer(int id) = 0;

    // The preview frame: hidden, or shown against the dialog's right edge
    // with the picture's size (nothing: the size it has).
    virtual void HideFrame() = 0;
    virtual void ShowFrame(std::optional<VideoSize> pictureSize) = 0;
    // The white window over the whole primary screen.
    virtual void ShowFlash() = 0;
    virtual void HideFlash() = 0;

    // Sends a command code with 0x408 to the control panel's window, when
    // there is one.
    virtual void SendToPanel(std::uint32_t commandCode) = 0;
    // Starts the shutter sound and returns at once.
    virtual void PlayShutterSound() = 0;
    // The Save As dialog: the chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> AskSavePath() = 0;
    // Starts the program at this full path with `folder` as its current
    // folder; false when it could not be started.
    virtual bool StartProgram(const std::string& path, const std::string& folder) = 0;
    // A message box with an OK button and the program's title.
    virtual void ShowError(const std::string& text) = 0;
    // Ends the dialog as its Exit button does.
    virtual void CloseDialog() = 0;
    // Ends the program with this exit code.
    virtual void EndProgram(int exitCode) = 0;
};

}  // namespace camera
