// What the hardware controls need around them: the panel's window
// (PanelWindow: control items, timers, other programs' windows) and the
// panel's model and link (ControlsHost). PanelControls is the real
// ControlsHost; unit tests feed a recording fake. Portable: no window types
// cross it, controls are named by their dialog ids (panel/res/resource.h)
// and timers by their ids (panel/res/PanelTimers.h).
#pragma once
#include <cstdint>
#include <string>

#include "panel/model/HardwareState.h"

namespace panel {

// What the on-screen display shows.
enum OsdKind : int {
    OsdNone = -1,
    OsdLan = 0,
    OsdBluetooth = 1,
    OsdWan = 2,
    OsdCamera = 3,
    OsdVolume = 5,
    OsdSpeedMode = 6,
    OsdLanPowerMode = 7,
    OsdBrightness = 9,
    OsdResolution = 10,
};

// Program start modes of StartProgram.
constexpr int kShowHidden = 0;  // SW_HIDE
constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// Window messages the controls post to other programs.
constexpr unsigned kMessageClose = 0x0010;  // WM_CLOSE
constexpr unsigned kMessageQuit = 0x0012;   // WM_QUIT

// The panel's main window as the controls see it.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    // Dialog controls, by id.
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void CheckItem(int id, bool checked) = 0;
    virtual bool IsItemChecked(int id) const = 0;
    virtual void EnableItem(int id, bool enabled) = 0;
    virtual void ShowItem(int id, bool shown) = 0;
    // Drop-down lists: current selection (-1: none), select, fill.
    virtual int ListSelection(int id) const = 0;
    virtual void SelectListEntry(int id, int index) = 0;
    virtual void ResetList(int id) = 0;
    virtual void AddListEntry(int id, const std::string& text) = 0;
    // Trackbars: range and one tick mark (both without redraw), position
    // (set with redraw).
    virtual void SetSliderRange(int id, int minimum, int maximum) = 0;
    virtual void SetSliderTick(int id, int position) = 0;
    virtual int SliderPosition(int id) const = 0;
    virtual void SetSliderPosition(int id, int position) = 0;

    // The window's timers, by id.
    virtual void StartTimer(int id, unsigned periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    virtual bool TimerRunning(int id) const = 0;

    // Other programs, found by exact window title.
    virtual bool WindowExists(const char* title) const = 0;
    virtual void PostToWindow(const char* title, unsigned message) = 0;  // wParam 0, lParam 0
    // Starts a file through the shell with the given show command.
    virtual void StartProgram(const char* file, const char* parameters, int showCommand) = 0;
    // Starts a user program (a "TavFn.dat" slot) exactly as the user set it:
    // the shell finds a bare name the way it finds any program the user types.
    virtual void StartUserProgram(const char* file) = 0;
    // Sends the aging-test tool's window ("TavAging") 0x409 with this command
    // code when that window exists.
    virtual void NotifyAgingTool(uint32_t code) = 0;
};

// The panel's model and link, on top of its window.
class ControlsHost : public PanelWindow {
public:
    // The hardware state (fields carry the set flag).
    virtual HardwareState& State() = 0;
    // Writes "TavWin.dat" now, back only once the record is on the disk
    // itself (the save made before the machine sleeps relies on it).
    virtual void SaveSettings() = 0;
    // Reads "TavWin.dat" again into the hardware state.
    virtual void LoadSettings() = 0;
    // The single path to the controller.
    virtual void SendCommand(uint8_t command, int value, int digits) = 0;
    // The whole hardware state to the controller; a full push adds the camera
    // power cycle, the LAN devcon request and the aging-tool notice.
    virtual void PushControllerState(bool full) = 0;
    // The machine is going to sleep: the controller's messages received so
    // far are held, and a parse run in progress ends with the message in hand.
    virtual void HoldControllerEvents() = 0;
    // drop: after a resume that reloads and pushes the stored state, the
    // held messages are dropped; otherwise (a vetoed suspend) they are handled.
    virtual void ReleaseControllerEvents(bool drop) = 0;
    virtual void ShowOsd(bool show, OsdKind kind) = 0;
    // The kind the on-screen display shows now; OsdNone while it is hidden.
    virtual OsdKind VisibleOsd() const = 0;
};

}  // namespace panel
