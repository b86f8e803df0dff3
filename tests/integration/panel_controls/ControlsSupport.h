// What the panel controls' integration tests share: the running panel with
// the simulated controller, synchronised and past its two start-up pushes;
// the on-screen display found and read from outside (window, texts, the
// picture shown); the settings file's words and a marker that tells whether
// the panel saved since; a window that records every message it gets.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Harness.h"
#include "PanelSupport.h"
#include "SimulatedController.h"
#include "panel/res/resource.h"

namespace controls_test {

// Controls of the main dialog, with the panel's own ids.
enum ControlId : int {
    kSpeedText = IDC_SPEED_TEXT,
    kSpeedList = IDC_SPEED_MODE,
    kSlider = IDC_BRIGHTNESS,
    kSliderText = IDC_BRIGHTNESS_VALUE,
    kWanOn = IDC_WAN_ON,
    kWanOff = IDC_WAN_OFF,
    kWanReset = IDC_WAN_RESET,
    kDisplaySetting = IDC_DISPLAY_SETTING,
    kCameraButton = IDC_CAMERA_PROGRAM,
    kLinkPollText = IDC_LAN_LINK_STATUS,
    kLanModeList = IDC_LAN_POWER_MODE,
    kDevconText = IDC_LAN_DEVCON_STATUS,
    kBtOn = IDC_BT_ON,
    kBtOff = IDC_BT_OFF,
    kLanOn = IDC_LAN_ON,
    kLanOff = IDC_LAN_OFF,
    kCameraOn = IDC_CAMERA_ON,
    kCameraOff = IDC_CAMERA_OFF,
    kThrottleText = IDC_THROTTLE_STATUS,
    kAdapterEventText = IDC_LAN_ADAPTER_EVENT,
    kMixerText = IDC_MIXER_STATUS,
    kFullSpeed = IDC_FULL_SPEED,
};

// Words of "TavWin.dat".
enum SettingsOffset : size_t {
    kBrightnessWord = 8,
    kSpeedWord = 12,
    kWanWord = 16,
    kLanWord = 20,
    kLanModeWord = 24,
    kBluetoothWord = 28,
    kCameraWord = 32,
    kMarkerWord = 40,  // reserved: every save writes 0 there
    kFullSpeedWord = 52,
    kModeMaskWord = 68,
    kColourWord = 72,
};

constexpr uint32_t kSet = 0x80000000u;
constexpr uint32_t kSettingsMagic = 0x20080117u;

// The display's pictures.
enum Picture : int {
    kLanOnPicture = 139,
    kLanOffPicture = 140,
    kBluetoothOnPicture = 141,
    kBluetoothOffPicture = 142,
    kCameraOnPicture = 143,
    kCameraOffPicture = 144,
    kWanOnPicture = 145,
    kWanOffPicture = 146,
    kBrightness0Picture = 147,  // + n for n*10 %
    kResolutionPicture = 158,
    kVolumePicture = 161,
    kMutedPicture = 162,
    kPowerSavingPicture = 163,
    kSpeedAutoPicture = 164,
    kLanPowerSavePicture = 169,
    kLanNormalPicture = 170,
};

// The devcon lines the LAN switch leaves in "started.log".
extern const char kDevconEnable[];
extern const char kDevconDisable[];

// The 28 pictures as TavWin.exe carries them, for comparing with the screen.
class PictureSet {
public:
    explicit PictureSet(const std::string& exePath);
    ~PictureSet();
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;
    bool loaded() const { return count_ == 28; }
    // Samples (on a 3-pixel grid) of the picture that differ from the
    // screen at `topLeft`, outside the rectangles in `skip`.
    int Mismatches(int pictureId, POINT topLeft, const std::vector<RECT>& skip) const;

private:
    HMODULE module_ = nullptr;
    std::vector<std::pair<int, HBITMAP>> bitmaps_;
    int count_ = 0;
};

// What the on-screen display shows, read from outside.
struct OsdView {
    bool visible = false;
    int picture = 0;  // the best-matching picture id (0: none matches)
    int mismatches = -1;
    std::string resolutionText;  // "" when hidden
    std::string percentText;     // "" when hidden
};

// The panel in its own folder, with the simulated controller, recording
// stand-ins for devcon.exe and TavCam.exe, and (for the tests that want one)
// a settings file written before the start.
class ControlsFixture {
public:
    ControlsFixture();
    ~ControlsFixture();

    // Writes "TavWin.dat" before Start.
    bool WriteSettings(const std::vector<uint8_t>& record);
    // Starts the panel, waits for synchronisation and both state pushes
    // (and the devcon request of the full push), then forgets what the
    // controller saw.
    bool StartSynchronised();

    HWND wnd() const { return panel.wnd(); }
    DWORD pid() { return panel.pid(); }

    // Sends a controller text and waits until it left the simulator.
    bool Send(const std::string& text);
    bool Key(int code);
    // Index of the first command (since ClearCommands) that begins with
    // `prefix`, or -1; messages are pumped while waiting.
    int WaitForCommand(const std::string& prefix, DWORD ms = 10000);
    int WaitForCommandFrom(const std::string& prefix, size_t from, DWORD ms = 10000);
    // Decoded commands since the last ClearCommands.
    std::vector<std::string> Commands() const { return controller.CommandTexts(); }
    void ClearCommands() { controller.ClearRecords(); }
    // Waits (up to 10 s) until at least `expected` commands have come, lets
    // `ms` more pass with messages pumped, then returns the commands seen:
    // the pause shows what follows that should not, the wait lets a late
    // panel or reader on a loaded machine deliver what should.
    std::vector<std::string> CommandsAfter(DWORD ms, size_t expected = 0);

    // Settings file words; ~0u when the file is short.
    uint32_t Word(size_t offset) const;
    std::vector<uint8_t> Settings() const;
    // Puts a marker into the reserved word 40; SavedSinceMark is true once
    // the panel has written the file again.
    bool MarkSettings();
    bool SavedSinceMark() const { return Word(kMarkerWord) == 0; }
    bool WaitForSave(DWORD ms = 10000);

    // Dialog controls, from outside.
    bool Checked(int id) const;
    bool Enabled(int id) const { return panel.ItemEnabled(id); }
    bool Shown(int id) const { return panel.ItemVisible(id); }
    std::string Text(int id) const { return panel.ItemText(id); }
    int ListSelection(int id) const;
    int SliderPosition() const;
    // Selects entry `index` of a list as the user does (CBN_SELENDOK).
    void ChooseListEntry(int id, int index);
    // Shows the panel from the tray icon.
    bool ShowPanel();

    // The on-screen display.
    HWND FindOsd();
    OsdView ReadOsd();
    // Waits until the display is up with `picture`.
    bool WaitForOsd(int picture, DWORD ms = 10000);
    bool WaitForOsdHidden(DWORD ms = 10000);

    // "started.log" lines equal to `line`.
    int Started(const std::string& line) const { return folder.CountStarted(line); }
    bool WaitForStarted(const std::string& line, int count, DWORD ms = 10000) const {
        return folder.WaitForStarted(line, ms, count);
    }

    sim::SimulatedController controller;
    panel_test::PanelFolder folder;
    panel_test::Panel panel{folder};
    PictureSet pictures{folder.file("TavWin.exe")};
    HWND osd_ = nullptr;
};

// A top-level window with a title that records every message it gets
// (WM_CLOSE included, which it does not act on). Runs on the creating
// thread: messages arrive while the thread pumps (harness::WaitFor does).
class TitledWindow {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    explicit TitledWindow(const char* title);
    TitledWindow(const TitledWindow&) = delete;
    TitledWindow& operator=(const TitledWindow&) = delete;
    HWND hwnd() const { return window_.hwnd(); }
    int Count(UINT message) const;
    std::vector<Received> Of(UINT message) const;
    void Clear() { received_.clear(); }

private:
    std::vector<Received> received_;
    harness::MessageWindow window_;
};

// Wine's per-program DLL load order: `dll` is loaded "native,builtin" by
// programs named `program` started while the object lives (Wine reads
// HKCU\Software\Wine\AppDefaults\<program>\DllOverrides at their start).
class AppDllOverride {
public:
    AppDllOverride(const std::string& program, const std::string& dll);
    ~AppDllOverride();
    AppDllOverride(const AppDllOverride&) = delete;
    AppDllOverride& operator=(const AppDllOverride&) = delete;
    bool ok() const { return ok_; }

private:
    std::string key_, dll_;
    bool ok_ = false;
};

// Recording stand-ins for "ps.bat" and "nps.bat" (they add "ps.bat|" or
// "nps.bat|" to "started.log"), and the stand-in adapter list whose wireless
// adapter has the address in "adapter.txt" (loaded by a panel started while
// an AppDllOverride("TavWin.exe", "iphlpapi") lives).
bool AddBatchStandIns(const panel_test::PanelFolder& folder);
bool AddAdapterStandIn(const panel_test::PanelFolder& folder, const std::string& address);
bool SetAdapterAddress(const panel_test::PanelFolder& folder, const std::string& address);

// A device-interface arrival (DBT_DEVICEARRIVAL) or removal-complete
// (DBT_DEVICEREMOVECOMPLETE) notice with this interface name, sent to the
// panel as the system sends it. Returns what the panel answered.
LRESULT SendDeviceInterfaceEvent(HWND panel, WPARAM event, const std::string& name);

// Hexadecimal text of a 32-bit value, for messages.
std::string Hex32(uint32_t value);

}  // namespace controls_test
