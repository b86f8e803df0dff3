// PanelStandIn: a top-level window titled "TavWin" that stands in for the
// control panel in tests and demos. It logs every suite message addressed to
// the panel and gives the answers the panel gives, without touching any
// hardware. It stays until WM_CLOSE or WM_QUIT.
#include <windows.h>

#include <cstdio>

#include "common/SuiteWindows.h"
#include "tools/win/panel_standin/StandInLog.h"

namespace {

constexpr char kClassName[] = "TavPanelStandIn";

void AppendToLog(UINT message, WPARAM w, LPARAM l) {
    const std::string line = standin::FormatLogLine(standin::LogEntry{
        message, static_cast<uint32_t>(w), static_cast<uint32_t>(l)});
    // Opened per line so that a reader sees every line as soon as it is sent.
    if (FILE* f = std::fopen(standin::kLogFile, "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

// The window named in wParam, when it is one.
HWND ReplyWindow(WPARAM w) {
    HWND target = reinterpret_cast<HWND>(w);
    return (target && IsWindow(target)) ? target : nullptr;
}

LRESULT CALLBACK StandInProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PANEL_COMMAND:
        AppendToLog(msg, w, l);
        if (HWND target = ReplyWindow(w))
            SendMessageA(target, WM_PANEL_REPLY, reinterpret_cast<WPARAM>(wnd), l);
        return 0;
    case WM_USERPROG_CHANGED:
        AppendToLog(msg, w, l);
        return 0;
    case WM_WAN_ON:
    case WM_WAN_OFF:
        AppendToLog(msg, w, l);
        if (HWND target = ReplyWindow(w))
            SendMessageA(target, msg == WM_WAN_ON ? WM_WAN_ON_DONE : WM_WAN_OFF_DONE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(wnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(wnd, msg, w, l);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc)) return 2;
    // Hidden, like the panel's own main window while it sits in the tray.
    HWND wnd = CreateWindowExA(0, kClassName, suite::kTitlePanel, WS_OVERLAPPEDWINDOW, 0, 0, 200,
                               100, nullptr, nullptr, instance, nullptr);
    if (!wnd) return 2;
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return 2;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
