// HidLinkProbe: plays the panel's side of the controller link with the real
// HID and device-installation calls, so that a test can check the stand-in
// DLLs and the simulator from a process that loaded them the way TavWin
// does (imported, from its own folder). Reads one action per line on stdin
// and answers each with exactly one line on stdout:
//
//   list          "list N PATH|PATH|..."      the present HID interfaces
//   probe         "probe I:VID:PID:PRODUCT|I:fail:ERROR|..."  open each one
//   find          "found PATH PRODUCT" or "notfound"   the panel's search
//   write HEX...  "write ok N" / "write pending" / "write fail E"  9-byte report
//   read MS       "read N HEX..." / "read timeout" / "read fail E"
//   close         "closed"
//   ui            "ui ok" or "ui fail WHAT"   user32, comctl32, shell32 work
//   quit
#include <windows.h>
#include <commctrl.h>
#include <setupapi.h>
#include <shlobj.h>
#include <shellapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

HANDLE g_device = INVALID_HANDLE_VALUE;

void Answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Hex(const unsigned char* data, DWORD n) {
    std::string text;
    char buf[4];
    for (DWORD i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", data[i]);
        text += buf;
    }
    return text;
}

// Interface paths, listed as the panel lists them.
std::vector<std::string> ListPaths() {
    std::vector<std::string> paths;
    GUID guid;
    HidD_GetHidGuid(&guid);
    HDEVINFO list = SetupDiGetClassDevsA(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (list == INVALID_HANDLE_VALUE) return paths;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!SetupDiEnumDeviceInterfaces(list, nullptr, &guid, index, &data)) break;
        DWORD size = 0;
        SetupDiGetDeviceInterfaceDetailA(list, &data, nullptr, 0, &size, nullptr);
        std::vector<char> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (SetupDiGetDeviceInterfaceDetailA(list, &data, detail, size, nullptr, nullptr)) {
            paths.push_back(detail->DevicePath);
        } else {
            paths.push_back("?");
        }
    }
    SetupDiDestroyDeviceInfoList(list);
    return paths;
}

HANDLE OpenPath(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
}

// The product string as the panel keeps it: the non-zero bytes of a zeroed
// 32-byte buffer.
std::string Product(HANDLE device) {
    std::array<unsigned char, 32> buffer{};
    if (!HidD_GetProductString(device, buffer.data(), static_cast<ULONG>(buffer.size()))) {
        return "<none>";
    }
    std::string text;
    for (unsigned char b : buffer) {
        if (b) text += static_cast<char>(b);
    }
    return text;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

void List() {
    const auto paths = ListPaths();
    std::string line = "list " + std::to_string(paths.size()) + " ";
    for (std::size_t i = 0; i < paths.size(); ++i) line += (i ? "|" : "") + paths[i];
    Answer(line);
}

void Probe() {
    const auto paths = ListPaths();
    std::string line = "probe ";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i) line += "|";
        HANDLE h = OpenPath(paths[i]);
        char item[160];
        if (h == INVALID_HANDLE_VALUE) {
            std::snprintf(item, sizeof item, "%u:fail:%lu", static_cast<unsigned>(i), GetLastError());
        } else {
            HIDD_ATTRIBUTES a{};
            a.Size = sizeof a;
            if (HidD_GetAttributes(h, &a)) {
                std::snprintf(item, sizeof item, "%u:%04X:%04X:%s", static_cast<unsigned>(i),
                              a.VendorID, a.ProductID, Product(h).c_str());
            } else {
                std::snprintf(item, sizeof item, "%u:noattributes:%lu", static_cast<unsigned>(i),
                              GetLastError());
            }
            CloseHandle(h);
        }
        line += item;
    }
    Answer(line);
}

// The panel's search: open each interface, keep the one with the
// controller's ids whose path says MI_05, close the others.
void Find() {
    if (g_device != INVALID_HANDLE_VALUE) {
        CloseHandle(g_device);
        g_device = INVALID_HANDLE_VALUE;
    }
    for (const std::string& path : ListPaths()) {
        HANDLE h = OpenPath(path);
        if (h == INVALID_HANDLE_VALUE) continue;
        HIDD_ATTRIBUTES a{};
        a.Size = sizeof a;
        if (HidD_GetAttributes(h, &a) && a.VendorID == 0x04D8 && a.ProductID == 0x010A &&
            Upper(path).find("MI_05") != std::string::npos) {
            g_device = h;
            Answer("found " + path + " " + Product(h));
            return;
        }
        CloseHandle(h);
    }
    Answer("notfound");
}

void Write(std::istringstream& args) {
    if (g_device == INVALID_HANDLE_VALUE) return Answer("write fail nodevice");
    std::array<unsigned char, 9> report{};
    std::string byte;
    std::size_t n = 0;
    while (args >> byte && n < 8) report[1 + n++] = static_cast<unsigned char>(std::stoul(byte, nullptr, 16));
    OVERLAPPED ov{};
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD written = 0;
    std::string result;
    if (WriteFile(g_device, report.data(), static_cast<DWORD>(report.size()), nullptr, &ov) ||
        GetLastError() == ERROR_IO_PENDING) {
        if (WaitForSingleObject(ov.hEvent, 30) == WAIT_OBJECT_0 &&
            GetOverlappedResult(g_device, &ov, &written, FALSE)) {
            result = "write ok " + std::to_string(written);
        } else {
            CancelIo(g_device);
            GetOverlappedResult(g_device, &ov, &written, TRUE);
            result = "write pending";
        }
    } else {
        result = "write fail " + std::to_string(GetLastError());
    }
    CloseHandle(ov.hEvent);
    Answer(result);
}

void Read(std::istringstream& args) {
    if (g_device == INVALID_HANDLE_VALUE) return Answer("read fail nodevice");
    DWORD ms = 1000;
    args >> ms;
    std::array<unsigned char, 1024> buffer{};
    OVERLAPPED ov{};
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD n = 0;
    std::string result;
    if (ReadFile(g_device, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &ov) ||
        GetLastError() == ERROR_IO_PENDING) {
        if (WaitForSingleObject(ov.hEvent, ms) == WAIT_OBJECT_0) {
            if (GetOverlappedResult(g_device, &ov, &n, FALSE)) {
                result = "read " + std::to_string(n) + " " + Hex(buffer.data(), n);
            } else {
                result = "read fail " + std::to_string(GetLastError());
            }
        } else {
            CancelIo(g_device);
            GetOverlappedResult(g_device, &ov, &n, TRUE);
            result = "read timeout";
        }
    } else {
        result = "read fail " + std::to_string(GetLastError());
    }
    CloseHandle(ov.hEvent);
    Answer(result);
}

LRESULT CALLBACK ProbeWindowProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER + 7) return 4321;
    return DefWindowProcA(wnd, msg, w, l);
}

// What the panel's other Parts need from the system DLLs, in a process that
// loaded the stand-ins.
void Ui() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HidLinkProbeWindow";
    if (!RegisterClassA(&wc)) return Answer("ui fail RegisterClassA");
    HWND wnd = CreateWindowExA(0, wc.lpszClassName, "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                               nullptr, nullptr, wc.hInstance, nullptr);
    if (!wnd) return Answer("ui fail CreateWindowExA");
    if (SendMessageA(wnd, WM_USER + 7, 0, 0) != 4321) return Answer("ui fail SendMessageA");
    if (!SetTimer(wnd, 1, 10, nullptr)) return Answer("ui fail SetTimer");
    KillTimer(wnd, 1);

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&icc)) return Answer("ui fail InitCommonControlsEx");
    HWND bar = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD, 0, 0, 80, 20, wnd, nullptr,
                               wc.hInstance, nullptr);
    if (!bar) return Answer("ui fail trackbar");
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(6, 156));
    SendMessageA(bar, TBM_SETPOS, TRUE, 60);
    if (SendMessageA(bar, TBM_GETPOS, 0, 0) != 60) return Answer("ui fail TBM_GETPOS");

    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_WINDOWS, nullptr, 0, folder))) {
        return Answer("ui fail SHGetFolderPathA");
    }
    NOTIFYICONDATAA nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = wnd;
    nid.uID = 1;
    nid.uFlags = NIF_TIP;
    std::snprintf(nid.szTip, sizeof nid.szTip, "probe");
    Shell_NotifyIconA(NIM_ADD, &nid);
    Shell_NotifyIconA(NIM_DELETE, &nid);

    // Wine's user32 reaches setupapi for display configuration; with the
    // stand-in loaded it must get an answer, not a missing import.
    UINT32 paths = 0, modes = 0;
    GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &paths, &modes);
    DISPLAY_DEVICEA dd{};
    dd.cb = sizeof dd;
    EnumDisplayDevicesA(nullptr, 0, &dd, 0);
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm)) {
        return Answer("ui fail EnumDisplaySettingsA");
    }
    DestroyWindow(wnd);
    Answer("ui ok");
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream args(line);
        std::string action;
        args >> action;
        if (action == "list") List();
        else if (action == "probe") Probe();
        else if (action == "find") Find();
        else if (action == "write") Write(args);
        else if (action == "read") Read(args);
        else if (action == "close") {
            if (g_device != INVALID_HANDLE_VALUE) CloseHandle(g_device);
            g_device = INVALID_HANDLE_VALUE;
            Answer("closed");
        } else if (action == "ui") Ui();
        else if (action == "quit") break;
        else Answer("unknown " + action);
    }
    if (g_device != INVALID_HANDLE_VALUE) CloseHandle(g_device);
    return 0;
}
