// What the integration tests need to drive the real programs under Wine:
// child processes that are always ended, a private working folder per test,
// bounded waits, window lookups and screenshots.
#pragma once
#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// The folder holding the built programs (TAV_BIN_DIR, or the folder of the
// test program's own module).
std::string BinDir();
// The folder of the test doubles, never shipped (TAV_TESTBIN_DIR, or
// "testbin" beside the programs' folder).
std::string TestBinDir();

// A fresh folder for one test, removed on destruction.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
    // Copies a program (or DLL) from BinDir() into this folder.
    bool CopyFromBin(const std::string& name, const std::string& as = "") const;
    // Copies a test double from TestBinDir() into this folder.
    bool CopyFromTestBin(const std::string& name, const std::string& as = "") const;

private:
    std::string path_;
};

// CreateProcessA with `workDir` as the current folder (empty: this one's).
// A start that fails although the program and folder are there (Wine can
// lose a new process before its first instruction, when its loader cannot
// set up its address space) is tried again, up to three times: nothing of
// the program has run. False with the last error kept (GetLastError).
bool CreateProcessRetried(const std::string& exePath, std::string commandLine, const std::string& workDir,
                          STARTUPINFOA& startup, BOOL inheritHandles, DWORD flags, PROCESS_INFORMATION& info);

// A started process; terminated on destruction if it still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `exePath` with `workDir` as its current folder, and `args`
    // after the program's name on its command line.
    bool Start(const std::string& exePath, const std::string& workDir, int show = SW_SHOWNORMAL,
               const std::string& args = "");
    // Waits for the exit; false when it is still running after `ms`.
    bool WaitExit(DWORD ms, DWORD* exitCode = nullptr);
    bool Running() const;
    DWORD pid() const { return pid_; }
    HANDLE handle() const { return process_; }
    void Terminate();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// Starts `exePath` in `process` (as ChildProcess::Start) and waits up to `ms`
// for its end: the exit code, -1 when it still runs then, -2 when it could
// not start.
long RunToExit(ChildProcess& process, const std::string& exePath, const std::string& workDir, DWORD ms,
               const std::string& args = "");

// Polls `condition` every 20 ms until it holds or `ms` passes.
bool WaitFor(const std::function<bool()>& condition, DWORD ms);

// Top-level window with this exact title, waiting up to `ms`.
HWND WaitForWindow(const char* title, DWORD ms);
// Top-level window with this exact title once it holds its OK button (a
// child with id IDOK), waiting up to `ms`: a dialog box can be found while
// its controls are still being made.
HWND WaitForBoxWithOk(const char* title, DWORD ms);
// Waits until no top-level window has this title.
bool WaitForNoWindow(const char* title, DWORD ms);
// Number of top-level windows with this exact title.
int CountWindows(const char* title);
// Id of the process owning a window.
DWORD WindowProcess(HWND wnd);
// The first top-level window of process `pid` that `accept` takes; nullptr
// when none does.
HWND FindProcessWindow(DWORD pid, const std::function<bool(HWND)>& accept);
// A visible top-level window of process `pid` with this exact title, waiting
// up to `ms`; nullptr when none shows.
HWND WaitForProcessWindow(DWORD pid, const char* title, DWORD ms);
// True for a dialog box (window class "#32770").
bool IsDialogBox(HWND wnd);
// The title as the window keeps it (GetWindowText: no message is sent, so it
// answers even when the window's thread hangs).
std::string WindowTitle(HWND wnd);

// Saves what the screen shows of a window as a PNG in the screenshot folder
// (TAV_SCREENSHOT_DIR, else the working folder) and returns its path.
std::string Screenshot(HWND wnd, const std::string& name);

// The lines of a text file, without their line ends (CR LF or LF); none
// when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

// The file version of a program's version resource: the high and low
// 32 bits (1.0.8.0 is 0x00010000, 0x00080000). False without one.
bool FileVersion(const std::string& path, DWORD& high, DWORD& low);

// A pixel of the screen, 0x00RRGGBB.
COLORREF ScreenPixel(int x, int y);

// A real key press and release (SendInput): it reaches the window that has
// the keyboard, through its program's own message loop.
bool PressKey(WORD vk);

// A top-level window of this process whose messages go to `handler` first:
// a value it returns is the message's result, nullopt leaves the message to
// DefWindowProc. Each class name is registered once, on first use.
class MessageWindow {
public:
    using Handler = std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>;
    struct Style {
        const char* className;
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD exStyle = 0;
        int width = 100;
        int height = 50;
    };
    MessageWindow(const Style& style, const char* title, Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND hwnd() const { return wnd_; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    Handler handler_;
    HWND wnd_ = nullptr;
};

// A hidden top-level window with the given title whose messages a test can
// inspect. Runs on the creating thread: pump with PumpMessages.
class RecordingWindow {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    explicit RecordingWindow(const char* title);
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;
    HWND hwnd() const { return window_.hwnd(); }
    // Messages at or above WM_USER, in arrival order.
    const std::vector<Received>& received() const { return received_; }
    void Clear() { received_.clear(); }
    // Value returned to the senders of messages at or above WM_USER.
    void SetAnswer(LRESULT answer) { answer_ = answer; }

private:
    std::vector<Received> received_;
    LRESULT answer_ = 0;
    MessageWindow window_;
};

// Dispatches the calling thread's pending messages for up to `ms`. A
// WM_QUIT posted to one of the thread's windows is kept aside for
// TakeQuitPostedTo instead of being lost.
void PumpMessages(DWORD ms);
// True (once) when PumpMessages took a WM_QUIT posted to `wnd` off the queue.
bool TakeQuitPostedTo(HWND wnd);

// A window's text, also of another process's window (WM_GETTEXT is carried
// across processes).
std::string WindowText(HWND wnd);
RECT WindowRect(HWND wnd);
// True when the window sits where centring puts it on the primary screen.
bool IsCentredOnScreen(HWND wnd);

}  // namespace harness
