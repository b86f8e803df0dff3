#include "Harness.h"

#include <set>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Png.h"

namespace harness {

std::string BinDir() {
    char buf[MAX_PATH] = {};
    if (GetEnvironmentVariableA("TAV_BIN_DIR", buf, sizeof buf) > 0) return buf;
    GetModuleFileNameA(nullptr, buf, sizeof buf);
    std::string path(buf);
    return path.substr(0, path.find_last_of("\\/"));
}

std::string TestBinDir() {
    char buf[MAX_PATH] = {};
    if (GetEnvironmentVariableA("TAV_TESTBIN_DIR", buf, sizeof buf) > 0) return buf;
    return BinDir() + "\\..\\testbin";
}

static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

WorkDir::WorkDir() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    static unsigned counter = 0;
    char name[MAX_PATH];
    // Names left by an earlier test program of the session (process ids
    // start again with each wineserver) are passed over.
    for (int failures = 0; failures < 3;) {
        std::snprintf(name, sizeof name, "%stav-%lu-%u", temp, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) break;
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS) continue;
        std::fprintf(stderr, "harness: cannot make the folder %s (error %lu)\n", name,
                     static_cast<unsigned long>(error));
        ++failures;
    }
    path_ = name;
}

WorkDir::~WorkDir() { RemoveTree(path_); }

bool WorkDir::CopyFromBin(const std::string& name, const std::string& as) const {
    const std::string from = BinDir() + "\\" + name;
    const std::string to = file(as.empty() ? name : as);
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool WorkDir::CopyFromTestBin(const std::string& name, const std::string& as) const {
    const std::string from = TestBinDir() + "\\" + name;
    const std::string to = file(as.empty() ? name : as);
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool CreateProcessRetried(const std::string& exePath, std::string commandLine, const std::string& workDir,
                          STARTUPINFOA& startup, BOOL inheritHandles, DWORD flags, PROCESS_INFORMATION& info) {
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, inheritHandles, flags, nullptr,
                           workDir.empty() ? nullptr : workDir.c_str(), &startup, &info))
            return true;
        const DWORD error = GetLastError();
        const bool lasting = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                             error == ERROR_DIRECTORY || error == ERROR_BAD_EXE_FORMAT ||
                             error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_PARAMETER;
        std::fprintf(stderr, "harness: %s did not start (error %lu, attempt %d)\n", exePath.c_str(),
                     static_cast<unsigned long>(error), attempt);
        if (lasting || attempt == 3) {
            SetLastError(error);
            return false;
        }
        Sleep(100);
    }
}

ChildProcess::~ChildProcess() { Terminate(); }

ChildProcess::ChildProcess(ChildProcess&& o) noexcept : process_(o.process_), pid_(o.pid_) {
    o.process_ = nullptr;
    o.pid_ = 0;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& o) noexcept {
    if (this != &o) {
        Terminate();
        process_ = o.process_;
        pid_ = o.pid_;
        o.process_ = nullptr;
        o.pid_ = 0;
    }
    return *this;
}

bool ChildProcess::Start(const std::string& exePath, const std::string& workDir, int show,
                         const std::string& args) {
    Terminate();
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exePath + "\"";
    if (!args.empty()) cmd += " " + args;
    if (!CreateProcessRetried(exePath, cmd, workDir, si, FALSE, 0, pi)) return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    return true;
}

bool ChildProcess::WaitExit(DWORD ms, DWORD* exitCode) {
    if (!process_) return true;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(process_, exitCode);
    return true;
}

bool ChildProcess::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

void ChildProcess::Terminate() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 9);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
}

long RunToExit(ChildProcess& process, const std::string& exePath, const std::string& workDir, DWORD ms,
               const std::string& args) {
    if (!process.Start(exePath, workDir, SW_SHOWNORMAL, args)) return -2;
    DWORD code = 0;
    if (!process.WaitExit(ms, &code)) return -1;
    return static_cast<long>(code);
}

bool WaitFor(const std::function<bool()>& condition, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= ms) return false;
        PumpMessages(20);
    }
}

HWND WaitForWindow(const char* title, DWORD ms) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindWindowA(nullptr, title)) != nullptr; }, ms);
    return found;
}

HWND WaitForBoxWithOk(const char* title, DWORD ms) {
    HWND found = nullptr;
    const bool complete = WaitFor(
        [&] {
            found = FindWindowA(nullptr, title);
            return found && GetDlgItem(found, IDOK);
        },
        ms);
    return complete ? found : nullptr;
}

bool WaitForNoWindow(const char* title, DWORD ms) {
    return WaitFor([&] { return FindWindowA(nullptr, title) == nullptr; }, ms);
}

namespace {
struct CountState {
    const char* title;
    int count;
};
BOOL CALLBACK CountProc(HWND wnd, LPARAM l) {
    CountState* s = reinterpret_cast<CountState*>(l);
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (std::string(text) == s->title) ++s->count;
    return TRUE;
}
}  // namespace

int CountWindows(const char* title) {
    CountState s{title, 0};
    EnumWindows(CountProc, reinterpret_cast<LPARAM>(&s));
    return s.count;
}

DWORD WindowProcess(HWND wnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    return pid;
}

namespace {
struct ProcessWindowSearch {
    DWORD pid;
    const std::function<bool(HWND)>* accept;
    HWND found;
};

BOOL CALLBACK VisitProcessWindow(HWND wnd, LPARAM l) {
    auto* s = reinterpret_cast<ProcessWindowSearch*>(l);
    if (WindowProcess(wnd) != s->pid || !(*s->accept)(wnd)) return TRUE;
    s->found = wnd;
    return FALSE;
}
}  // namespace

HWND FindProcessWindow(DWORD pid, const std::function<bool(HWND)>& accept) {
    ProcessWindowSearch s{pid, &accept, nullptr};
    EnumWindows(VisitProcessWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitForProcessWindow(DWORD pid, const char* title, DWORD ms) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            found = FindProcessWindow(pid, [&](HWND wnd) { return IsWindowVisible(wnd) && WindowTitle(wnd) == title; });
            return found != nullptr;
        },
        ms);
    return found;
}

bool IsDialogBox(HWND wnd) {
    char cls[16] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    return std::strcmp(cls, "#32770") == 0;
}

std::string WindowTitle(HWND wnd) {
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

std::string Screenshot(HWND wnd, const std::string& name) {
    char dir[MAX_PATH] = {};
    std::string folder = GetEnvironmentVariableA("TAV_SCREENSHOT_DIR", dir, sizeof dir) > 0
                             ? std::string(dir)
                             : std::string(".");
    CreateDirectoryA(folder.c_str(), nullptr);
    RECT r;
    if (!GetWindowRect(wnd, &r)) return {};
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return {};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        rgb[i * 3] = p[i * 4 + 2];
        rgb[i * 3 + 1] = p[i * 4 + 1];
        rgb[i * 3 + 2] = p[i * 4];
    }
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    const std::string path = folder + "\\" + name + ".png";
    return WritePng(path, w, h, rgb) ? path : std::string();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return lines;
    std::string line;
    bool pending = false;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line.push_back(static_cast<char>(c));
            pending = true;
        }
    }
    if (pending) lines.push_back(line);
    std::fclose(f);
    return lines;
}

bool FileVersion(const std::string& path, DWORD& high, DWORD& low) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return false;
    std::string data(size, '\0');
    if (!GetFileVersionInfoA(path.c_str(), 0, size, &data[0])) return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(&data[0], "\\", reinterpret_cast<void**>(&info), &length) || !info) return false;
    high = info->dwFileVersionMS;
    low = info->dwFileVersionLS;
    return true;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return RGB(GetBValue(c), GetGValue(c), GetRValue(c));
}

MessageWindow::MessageWindow(const Style& style, const char* title, Handler handler)
    : handler_(std::move(handler)) {
    static std::set<std::string> registered;
    if (registered.insert(style.className).second) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = style.className;
        RegisterClassA(&wc);
    }
    wnd_ = CreateWindowExA(style.exStyle, style.className, title, style.style, 0, 0, style.width, style.height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), this);
}

MessageWindow::~MessageWindow() {
    if (!wnd_) return;
    // Nothing reaches the handler while the window goes.
    SetWindowLongPtrA(wnd_, GWLP_USERDATA, 0);
    DestroyWindow(wnd_);
}

LRESULT CALLBACK MessageWindow::Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
    if (self && self->handler_) {
        if (const std::optional<LRESULT> result = self->handler_(msg, w, l)) return *result;
    }
    return DefWindowProcA(wnd, msg, w, l);
}

RecordingWindow::RecordingWindow(const char* title)
    : window_({"TavTestRecorder"}, title, [this](UINT msg, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
          if (msg < WM_USER) return std::nullopt;
          received_.push_back(Received{msg, w, l});
          return answer_;
      }) {}

static std::vector<HWND>& QuitsTaken() {
    static std::vector<HWND> quits;
    return quits;
}

bool TakeQuitPostedTo(HWND wnd) {
    std::vector<HWND>& quits = QuitsTaken();
    for (auto it = quits.begin(); it != quits.end(); ++it) {
        if (*it == wnd) {
            quits.erase(it);
            return true;
        }
    }
    return false;
}

void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                QuitsTaken().push_back(msg.hwnd);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (ms == 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

std::string WindowText(HWND wnd) {
    char text[256] = {};
    SendMessageA(wnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

RECT WindowRect(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
}

bool IsCentredOnScreen(HWND wnd) {
    const RECT r = WindowRect(wnd);
    return r.left == (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 &&
           r.top == (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
}

bool PressKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = INPUT_KEYBOARD;
    in[0].ki.wVk = vk;
    in[1].type = INPUT_KEYBOARD;
    in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, in, sizeof(INPUT)) == 2;
}

}  // namespace harness
