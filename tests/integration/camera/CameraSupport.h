// What the camera program's Wine tests share: a working folder holding
// TavCam.exe with the stand-in camera (tools/win/camera_standin), the
// running program seen from outside (its dialog, frame and flash window,
// controls, keys), the stand-in's request log, and the bitmap files it
// saves.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "camera/res/resource.h"

namespace camera_test {

// The dialog's controls, with the program's own ids.
enum ControlId : int {
    kExit = IDOK,
    kSource = IDC_SOURCE,
    kSizeList = IDC_SIZE_LIST,
    kRateList = IDC_RATE_LIST,
    kPreview = IDC_PREVIEW,
    kTimerButton = IDC_CAMERA_TIMER,
    kTimerList = IDC_TIMER_LIST,
    kCountdown = IDC_COUNTDOWN,
    kSnapshot = IDC_SNAPSHOT,
    kSave = IDC_SAVE_TO_FILE,
    kFlash = IDC_CAMERA_FLASH,
    kStart = IDC_START,
    kStop = IDC_STOP,
    kCaptureAudio = IDC_CAPTURE_AUDIO,
    kFrameBackground = IDC_FRAME_BACKGROUND,
};

// Puts TavCam.exe into `dir` and, with `withCamera`, the stand-in
// avicap32.dll beside it.
bool AddCamera(const harness::WorkDir& dir, bool withCamera = true);

// The stand-in's request log and settings in `folder`.
std::vector<std::string> CameraLog(const std::string& folder);
int CountLog(const std::string& folder, const std::string& prefix);
bool WaitForLog(const std::string& folder, const std::string& prefix, DWORD ms, int count = 1);
bool WriteCameraSettings(const std::string& folder, const std::string& text);

// A window of process `pid` of class #32770 with this title that is not
// TavCam's main dialog, or nullptr.
HWND FindDialogOf(DWORD pid, const char* title);
HWND WaitForDialogOf(DWORD pid, const char* title, DWORD ms);

// TavCam's visible main dialog, or nullptr.
HWND FindMainDialog(DWORD pid);
// A click on button `id` of a dialog, posted as the button posts it.
void PressButton(HWND dialog, int id);
// A message box of process `pid` titled "TavCam" that shows `text`, waiting
// up to `ms`; nullptr when none shows.
HWND WaitForCameraBox(DWORD pid, const std::string& text, DWORD ms);

// The video program's "App Paths" registration in `hive` (a REG_SZ or
// REG_EXPAND_SZ default value), removed again on destruction. Refuses
// (ok() false) when the hive has one already.
class VideoProgramRegistration {
public:
    VideoProgramRegistration(HKEY hive, const std::string& value, DWORD type);
    ~VideoProgramRegistration();
    VideoProgramRegistration(const VideoProgramRegistration&) = delete;
    VideoProgramRegistration& operator=(const VideoProgramRegistration&) = delete;
    bool ok() const { return ok_; }

private:
    HKEY hive_;
    bool ok_ = false;
};
// True when `hive` has an "App Paths" key for the video program.
bool VideoProgramRegistered(HKEY hive);

// The Program Files folder programs are installed in, and the video
// program's path in it.
std::string ProgramFilesFolder();
std::string InstalledVideoProgramPath();

// A test program copied to where Movie Maker installs the video program,
// removed again (with the folder, when it made it) on destruction. Refuses
// (ok() false) when a file is there already.
class InstalledVideoProgram {
public:
    explicit InstalledVideoProgram(const std::string& testProgram);
    ~InstalledVideoProgram();
    InstalledVideoProgram(const InstalledVideoProgram&) = delete;
    InstalledVideoProgram& operator=(const InstalledVideoProgram&) = delete;
    bool ok() const { return ok_; }

private:
    std::string folder_;
    bool madeFolder_ = false;
    bool ok_ = false;
};

// One running TavCam.exe.
class Camera {
public:
    explicit Camera(std::string folder) : folder_(std::move(folder)) {}
    // Starts it and waits for its main dialog to be visible.
    bool Start(DWORD ms = 15000);
    // Starts it and waits for it to end; its exit code, or -1 while it runs.
    long RunToExit(DWORD ms = 15000);

    HWND wnd() const { return wnd_; }
    HWND frame() const { return frame_; }
    HWND flash() const { return flash_; }
    harness::ChildProcess& process() { return process_; }
    const std::string& folder() const { return folder_; }

    HWND Item(int id) const { return GetDlgItem(wnd_, id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const;
    int Selection(int list) const;
    std::vector<std::string> ListEntries(int list) const;
    int ProgressPosition() const;
    int ProgressMaximum() const;

    // A button click and a confirmed list choice, posted as the controls
    // post them.
    void Click(int id) const;
    void Choose(int list, int index) const;
    // Key messages posted to `target` (the dialog, a control, the frame).
    void Key(HWND target, UINT message, UINT key) const;
    // Presses Save to File, names `path` in the Save As dialog and confirms
    // it, answering Yes to the dialog's own questions (replace, create);
    // true once the Save As dialog has closed within `ms`.
    bool SaveAs(const std::string& path, DWORD ms = 15000);

    std::vector<std::string> Log() const { return CameraLog(folder_); }
    int CountLog(const std::string& prefix) const { return camera_test::CountLog(folder_, prefix); }
    bool WaitForLog(const std::string& prefix, DWORD ms = 5000, int count = 1) const {
        return camera_test::WaitForLog(folder_, prefix, ms, count);
    }
    // The frame number of the last grab the stand-in logged, or -1.
    long LastGrab() const;
    // Waits for the exit: its code, or ~0u when it still runs.
    DWORD WaitExit(DWORD ms = 10000);

private:
    std::string folder_;
    harness::ChildProcess process_;
    HWND wnd_ = nullptr;
    HWND frame_ = nullptr;
    HWND flash_ = nullptr;
};

// The first descendant of `parent` that `match` accepts, or nullptr.
HWND FindChild(HWND parent, const std::function<bool(HWND)>& match);
// The screen position of a window's client area.
POINT ClientOrigin(HWND wnd);

// A 24-bit device-independent bitmap file, read back.
struct Bitmap {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<uint8_t> bytes;  // the whole file
    size_t pixelOffset = 0;
    // 0x00RRGGBB of pixel (x, y), y from the top.
    COLORREF Pixel(int x, int y) const;
};
Bitmap ReadBitmap(const std::string& path);

// The frame number the stand-in's picture carries, read through `pixel`
// (x, y) -> 0x00RRGGBB; -1 when it carries none.
long FrameNumber(int width, const std::function<COLORREF(int, int)>& pixel);

}  // namespace camera_test
