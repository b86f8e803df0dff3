// What the panel's integration tests share: a working folder holding
// TavWin.exe (with the simulated controller's stand-in DLLs and recording
// stand-ins for the programs it starts), the running panel, and ways to look
// at it from outside: control texts, message boxes, the tray menu, handle
// counts, the started-programs log.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Harness.h"
#include "common/SuiteWindows.h"
#include "panel/res/resource.h"

namespace sim {
class SimulatedController;
}

namespace panel_test {

// Control ids of the main dialog the tests look at, the panel's messages
// and its tray menu's commands, with the panel's own numbers.
constexpr int kLinkLabel = IDC_LINK_LABEL;
constexpr int kProductText = IDC_PRODUCT_TEXT;
constexpr int kCalibrateButton = IDC_CALIBRATE;
constexpr int kBatteryButton = IDC_BATTERY;
constexpr int kTimerButton = IDC_TIMER;
constexpr int kFnKeysButton = IDC_FNKEYS;
constexpr int kPmTestBox = IDC_PM_TEST;
constexpr UINT kTrayNotify = WM_TRAY_NOTIFY;
constexpr UINT kUserProgramsChanged = WM_USERPROG_CHANGED;
constexpr UINT kMenuShow = ID_MENU_SHOW;
constexpr UINT kMenuOnBattery = ID_MENU_ON_BATTERY;
constexpr UINT kMenuCancel = ID_MENU_CANCEL;
constexpr UINT kMenuExit = ID_MENU_EXIT;

// Names the recording stand-in is copied under.
extern const char* const kRecordedPrograms[];

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteText(const std::string& path, const std::string& text);
// Writes the file `filler` until its drive is full; false (and no filler
// left) when 16 MiB went in: no small drive.
bool FillDrive(const std::string& filler);
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset);
// "TavWin.dat" contents: the default record, or one with words replaced.
std::vector<uint8_t> DefaultSettings();
std::vector<uint8_t> SettingsWith(std::initializer_list<std::pair<size_t, uint32_t>> words);

// A working folder with the panel and its stand-ins.
class PanelFolder {
public:
    // Always the test SMBus driver (vsmbus.sys); withStandIns: the stand-in
    // hid.dll/setupapi.dll (the simulated controller's); withRelay: the real
    // TavMsg.exe.
    explicit PanelFolder(bool withStandIns = true, bool withRelay = true);
    const harness::WorkDir& dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Lines of "started.log" ("explorer.exe|", "TavBat.exe|quit", ...).
    std::vector<std::string> Started() const;
    // Waits until "started.log" holds `line` `count` times.
    bool WaitForStarted(const std::string& line, DWORD ms, int count = 1) const;
    int CountStarted(const std::string& line) const;

private:
    harness::WorkDir dir_;
};

// One running TavWin.exe.
class Panel {
public:
    explicit Panel(const PanelFolder& folder)
        : exe_(folder.file("TavWin.exe")), dir_(folder.dir().path()) {}
    // TavWin.exe from the build's program folder, run in `workDir`.
    explicit Panel(std::string workDir)
        : exe_(harness::BinDir() + "\\TavWin.exe"), dir_(std::move(workDir)) {}
    // Any TavWin.exe, run in `workDir`.
    Panel(std::string exe, std::string workDir) : exe_(std::move(exe)), dir_(std::move(workDir)) {}
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Starts it and waits for its main window and, unless told otherwise,
    // for the end of its start-up: the relay window "RudWin" is there (the
    // last step starts TavMsg), so no relay starts after the test ended.
    bool Start(DWORD ms = 15000, bool waitForRelay = true);
    HWND wnd() const { return wnd_; }
    harness::ChildProcess& process() { return process_; }
    DWORD pid() const { return process_.pid(); }

    std::string ItemText(int id) const;
    bool ItemEnabled(int id) const;
    bool ItemVisible(int id) const;
    bool Visible() const { return IsWindowVisible(wnd_) != FALSE; }
    // True when the window's centre is the screen's centre (within 2 pixels).
    bool Centred() const;
    // Sends a message with a time limit: the panel is still answering.
    bool Answers(DWORD ms = 3000) const;
    // Clicks a button of the dialog (posted, so a message box it opens does
    // not block the test).
    void Click(int id) const;
    // The tray callback with a mouse message, sent.
    LRESULT TrayClick(UINT mouseMessage) const;
    // A right click on the tray icon, then `command` from the menu (0: click
    // outside it). False when no menu appeared.
    bool ChooseFromTrayMenu(UINT command);
    // "Exit" from the tray menu; waits for the process and returns its exit
    // code (or ~0u when it did not end).
    DWORD ExitFromTray(DWORD ms = 15000);

private:
    std::string exe_;
    std::string dir_;
    harness::ChildProcess process_;
    HWND wnd_ = nullptr;
};

// With the simulated controller plugged in: starts the panel and waits until
// it holds the controller open.
bool StartLinked(sim::SimulatedController& controller, Panel& panel);
// ... and until the link is synchronised (the link label is enabled).
bool StartSynchronised(sim::SimulatedController& controller, Panel& panel);
// Sends the hot key `code` ("@SK(code)") from the controller and waits until
// it is in the pipe, for the panel's parse timer to pick up.
bool SendHotKey(sim::SimulatedController& controller, int code);

// A command's arrival at the simulated controller (`arrivalMs`, its clock)
// against the panel's own wait of `waitMs` that separates it from `fromMs`:
// an action of the test, or an arrival that the panel answered, taken on the
// same clock before the panel could act on it. The panel cannot send the
// command earlier, however loaded the machine, so the lower bound is exact (to
// the timers' millisecond).
// Late timers, report ticks and readers only delay it: the upper bound leaves
// them three seconds. (A span between two arrivals has no lower bound the
// panel keeps: the first can be read late and the second at once.)
::testing::AssertionResult ArrivesAfterItsWait(double fromMs, double arrivalMs, double waitMs);

// `count` repeats of something the panel does once per `periodMs` of its
// timer, counted over `windowMs` as the test measured it: never more than
// the period allows (the timer is not early); with the timer late on a
// loaded machine, at least half as many.
::testing::AssertionResult RepeatsEvery(long count, double windowMs, double periodMs);

// A visible message box of process `pid` with this caption, or nullptr.
HWND FindMessageBox(DWORD pid, const char* caption);
HWND WaitForMessageBox(DWORD pid, const char* caption, DWORD ms);
// The text of a message box (its static text control).
std::string MessageBoxText(HWND box);
// Presses a button of a message box (IDOK, IDYES, IDNO) and waits until the
// box is gone.
bool PressMessageBoxButton(HWND box, int buttonId, DWORD ms = 5000);

// Waits for a WM_QUIT posted to `wnd`, a window of this thread, without
// dispatching anything else.
bool WaitForQuitPosted(HWND wnd, DWORD ms);

// Sets a string value of a registry key (nullptr: the key's default value)
// for the life of the object, then puts back what was there (or removes the
// value, and the key when it made it).
class ScopedRegistryValue {
public:
    ScopedRegistryValue(HKEY root, const std::string& subkey, const char* name, const std::string& value);
    ~ScopedRegistryValue();
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;
    bool ok() const { return ok_; }

private:
    HKEY root_;
    std::string subkey_;
    std::string name_;
    bool named_ = false;
    bool existed_ = false;
    bool hadValue_ = false;
    std::string old_;
    bool ok_ = false;
};

// A stand-in taskbar: a top-level "Shell_TrayWnd" above every other, so the
// shell's notification-icon calls reach it (as WM_COPYDATA) and are recorded.
// Runs on the creating thread: pump messages (harness::WaitFor does).
class FakeTaskbar {
public:
    struct Call {
        DWORD message;          // NIM_ADD, NIM_MODIFY, NIM_DELETE
        HWND sender;            // the WM_COPYDATA's wParam
        UINT window;            // the record's window
        UINT id;
        UINT flags;
        UINT callbackMessage;
        std::string tip;        // found by looking for it in the record
    };
    FakeTaskbar();
    FakeTaskbar(const FakeTaskbar&) = delete;
    FakeTaskbar& operator=(const FakeTaskbar&) = delete;
    bool ok() const { return window_.hwnd() != nullptr; }
    const std::vector<Call>& calls() const { return calls_; }
    size_t Count(DWORD message) const;
    // The tip text to look for in the records.
    void ExpectTip(const std::string& tip) { tip_ = tip; }

private:
    // A notification-icon request (WM_COPYDATA from the shell functions).
    void Record(HWND sender, const COPYDATASTRUCT& data);

    std::vector<Call> calls_;
    std::string tip_;
    harness::MessageWindow window_;
};

// Handles the process holds, as the system's handle table lists them.
int HandleCount(DWORD pid);

// Repaints a window with its frame and saves a screenshot of it.
std::string PaintedScreenshot(HWND wnd, const std::string& name);

// The screen pixel size of a window.
SIZE WindowSize(HWND wnd);

}  // namespace panel_test
