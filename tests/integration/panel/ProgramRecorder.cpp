// A stand-in for every program the panel starts (explorer.exe, TavBat.exe,
// RudTscCb.exe, user programs...). Copied under the name it stands in for, it
// appends one line "<own file name>|<command-line arguments>" to
// "started.log" beside itself. Named after a companion (TavBat, TavTimer,
// TavFn) it also opens a window with that title and runs until WM_QUIT,
// then appends "<own file name>|quit".
#include <windows.h>

#include <cstring>
#include <string>

namespace {

std::string ModulePath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

void AppendLine(const std::string& folder, const std::string& line) {
    const std::string log = folder + "\\started.log";
    HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The arguments: the command line after the program's own name.
std::string Arguments() {
    const char* cmd = GetCommandLineA();
    if (*cmd == '"') {
        cmd = std::strchr(cmd + 1, '"');
        cmd = cmd ? cmd + 1 : "";
    } else {
        while (*cmd && *cmd != ' ') ++cmd;
    }
    while (*cmd == ' ') ++cmd;
    return cmd;
}

LRESULT CALLBACK CompanionProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProcA(wnd, msg, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const std::string path = ModulePath();
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = path.substr(0, slash);
    const std::string file = path.substr(slash + 1);
    AppendLine(folder, file + "|" + Arguments());

    std::string title = file.substr(0, file.find_last_of('.'));
    if (title != "TavBat" && title != "TavTimer" && title != "TavFn") return 0;

    WNDCLASSA wc{};
    wc.lpfnWndProc = CompanionProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TavTestCompanion";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowA("TavTestCompanion", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 160, 80,
                             nullptr, nullptr, instance, nullptr);
    ShowWindow(wnd, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    AppendLine(folder, file + "|quit");
    DestroyWindow(wnd);
    return 0;
}
