// Stand-in avicap32.dll for tests and demos: a capture window that answers
// the capture messages the camera program sends with a moving test pattern
// (TestPattern.h), a format that can be read and changed, an optional
// source dialog, a grab that freezes the picture and a bitmap file save.
// Settings and the request log are files in the current folder
// (StandInFiles.h). Never shipped.
#include <windows.h>
#include <vfw.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "StandInFiles.h"
#include "TestPattern.h"

namespace {

constexpr char kClassName[] = "TavStandInCapture";
constexpr UINT_PTR kFrameTimer = 1;

struct Settings {
    bool connects = true;
    int width = 320;
    int height = 240;
    int bits = 24;
    bool overlay = false;
    bool sourceDialog = true;
    bool saves = true;
};

Settings ReadSettings() {
    Settings s;
    FILE* f = std::fopen(camstandin::kSettingsFile, "rb");
    if (!f) return s;
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
        int a = 0, b = 0;
        if (std::sscanf(line, "connect %d", &a) == 1) s.connects = a != 0;
        else if (std::sscanf(line, "format %d %d", &a, &b) == 2) s.width = a, s.height = b;
        else if (std::sscanf(line, "bits %d", &a) == 1) s.bits = a;
        else if (std::sscanf(line, "overlay %d", &a) == 1) s.overlay = a != 0;
        else if (std::sscanf(line, "source %d", &a) == 1) s.sourceDialog = a != 0;
        else if (std::sscanf(line, "save %d", &a) == 1) s.saves = a != 0;
    }
    std::fclose(f);
    return s;
}

void Log(const std::string& line) {
    // Opened per line so that a reader sees every line at once.
    if (FILE* f = std::fopen(camstandin::kLogFile, "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

struct Camera {
    Settings settings;
    BITMAPINFOHEADER format{};
    bool connected = false;
    bool previewing = false;
    bool frozen = false;
    UINT rateMs = 66;
    std::uint32_t frame = 0;
    std::uint32_t grabbedFrame = 0;
    bool hasGrab = false;
    camstandin::Picture live;
    camstandin::Picture grabbed;

    void SetSize(int width, int height) {
        format.biSize = sizeof format;
        format.biWidth = width;
        format.biHeight = height;
        format.biPlanes = 1;
        format.biBitCount = static_cast<WORD>(settings.bits);
        format.biCompression = BI_RGB;
        format.biSizeImage = static_cast<DWORD>(width * height * (settings.bits / 8));
        live = camstandin::DrawFrame(width, height, frame);
    }
};

Camera* CameraOf(HWND wnd) { return reinterpret_cast<Camera*>(GetWindowLongPtrA(wnd, GWLP_USERDATA)); }

void Paint(HWND wnd, Camera& cam) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    GetClientRect(wnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    const camstandin::Picture& p = cam.frozen ? cam.grabbed : cam.live;
    if (cam.connected && p.width > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = p.width;
        info.bmiHeader.biHeight = -p.height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(p.width), static_cast<DWORD>(p.height), 0, 0, 0,
                          static_cast<UINT>(p.height), p.bytes.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(wnd, &ps);
}

void RunPreview(HWND wnd, Camera& cam) {
    KillTimer(wnd, kFrameTimer);
    if (cam.previewing && cam.connected && !cam.frozen) SetTimer(wnd, kFrameTimer, cam.rateMs, nullptr);
}

bool WriteFileBytes(const char* path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

LRESULT CaptureMessage(HWND wnd, Camera& cam, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_CAP_DRIVER_CONNECT:
        cam.connected = w == 0 && cam.settings.connects;
        Log(cam.connected ? "connect 1" : "connect 0");
        InvalidateRect(wnd, nullptr, TRUE);
        return cam.connected;
    case WM_CAP_DRIVER_DISCONNECT:
        Log("disconnect");
        cam.connected = false;
        RunPreview(wnd, cam);
        return TRUE;
    case WM_CAP_DRIVER_GET_CAPS: {
        Log("caps");
        if (!cam.connected || l == 0) return FALSE;
        CAPDRIVERCAPS caps{};
        caps.fHasOverlay = cam.settings.overlay;
        caps.fHasDlgVideoSource = cam.settings.sourceDialog;
        caps.fCaptureInitialized = TRUE;
        std::memcpy(reinterpret_cast<void*>(l), &caps, w < sizeof caps ? w : sizeof caps);
        return TRUE;
    }
    case WM_CAP_SET_PREVIEWRATE:
        Log("rate " + std::to_string(w));
        cam.rateMs = w > 0 ? static_cast<UINT>(w) : 1;
        RunPreview(wnd, cam);
        return TRUE;
    case WM_CAP_SET_SCALE:
        Log(w ? "scale 1" : "scale 0");
        return TRUE;
    case WM_CAP_SET_PREVIEW:
        Log(w ? "preview 1" : "preview 0");
        cam.previewing = w != 0;
        if (cam.previewing) cam.frozen = false;
        RunPreview(wnd, cam);
        InvalidateRect(wnd, nullptr, FALSE);
        return cam.connected;
    case WM_CAP_SET_OVERLAY:
        Log(w ? "overlay 1" : "overlay 0");
        return cam.connected && cam.settings.overlay;
    case WM_CAP_GET_VIDEOFORMAT: {
        const size_t size = sizeof cam.format + sizeof(RGBQUAD);
        if (l == 0) return static_cast<LRESULT>(size);
        Log("getformat");
        if (!cam.connected) return 0;
        unsigned char record[sizeof cam.format + sizeof(RGBQUAD)] = {};
        std::memcpy(record, &cam.format, sizeof cam.format);
        const size_t n = w < size ? w : size;
        std::memcpy(reinterpret_cast<void*>(l), record, n);
        return static_cast<LRESULT>(n);
    }
    case WM_CAP_SET_VIDEOFORMAT: {
        if (l == 0 || w < sizeof(BITMAPINFOHEADER)) return FALSE;
        BITMAPINFOHEADER asked;
        std::memcpy(&asked, reinterpret_cast<const void*>(l), sizeof asked);
        const bool ok = cam.connected && asked.biWidth >= camstandin::kMinSide &&
                        asked.biWidth <= camstandin::kMaxWidth && asked.biHeight >= camstandin::kMinSide &&
                        asked.biHeight <= camstandin::kMaxHeight;
        char line[96];
        std::snprintf(line, sizeof line, "setformat %ldx%ld %lu %d", static_cast<long>(asked.biWidth),
                      static_cast<long>(asked.biHeight), static_cast<unsigned long>(asked.biSizeImage),
                      ok ? 1 : 0);
        Log(line);
        if (ok) {
            cam.SetSize(asked.biWidth, asked.biHeight);
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return ok;
    }
    case WM_CAP_DLG_VIDEOSOURCE:
        Log("source");
        if (!cam.connected || !cam.settings.sourceDialog) return FALSE;
        MessageBoxA(GetAncestor(wnd, GA_ROOT), "Stand-in camera: test pattern", camstandin::kSourceDialogTitle,
                    MB_OK);
        return TRUE;
    case WM_CAP_GRAB_FRAME:
        if (!cam.connected) return FALSE;
        cam.grabbed = cam.live;
        cam.grabbedFrame = cam.frame;
        cam.hasGrab = true;
        cam.frozen = true;
        cam.previewing = false;
        RunPreview(wnd, cam);
        Log("grab " + std::to_string(cam.grabbedFrame));
        InvalidateRect(wnd, nullptr, FALSE);
        return TRUE;
    case WM_CAP_FILE_SAVEDIBA: {
        const char* path = reinterpret_cast<const char*>(l);
        if (!path) return FALSE;
        // Read now rather than at creation, so that a test can let one save
        // fail and the next one work.
        const bool refused = !ReadSettings().saves;
        const bool ok = cam.hasGrab && !refused && WriteFileBytes(path, camstandin::DibFile(cam.grabbed));
        Log(ok ? "save " + std::to_string(cam.grabbedFrame) + " " + path : std::string("save-failed ") + path);
        return ok;
    }
    case WM_CAP_STOP:
        Log("stop");
        return TRUE;
    default:
        return DefWindowProcA(wnd, msg, w, l);
    }
}

LRESULT CALLBACK CaptureProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    Camera* cam = CameraOf(wnd);
    if (msg == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTA*>(l);
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        return DefWindowProcA(wnd, msg, w, l);
    }
    if (!cam) return DefWindowProcA(wnd, msg, w, l);
    switch (msg) {
    case WM_PAINT:
        Paint(wnd, *cam);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (w == kFrameTimer && !cam->frozen) {
            ++cam->frame;
            cam->live = camstandin::DrawFrame(cam->format.biWidth, cam->format.biHeight, cam->frame);
            InvalidateRect(wnd, nullptr, FALSE);
        }
        return 0;
    case WM_DESTROY:
        KillTimer(wnd, kFrameTimer);
        Log("destroy");
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
        delete cam;
        return DefWindowProcA(wnd, msg, w, l);
    default:
        if (msg >= WM_CAP_START && msg <= WM_CAP_START + 200) return CaptureMessage(wnd, *cam, msg, w, l);
        return DefWindowProcA(wnd, msg, w, l);
    }
}

HINSTANCE g_module = nullptr;

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

__declspec(dllexport) HWND WINAPI capCreateCaptureWindowA(LPCSTR name, DWORD style, int x, int y, int width,
                                                          int height, HWND parent, int id) {
    WNDCLASSA wc{};
    if (!GetClassInfoA(g_module, kClassName, &wc)) {
        wc.lpfnWndProc = CaptureProc;
        wc.hInstance = g_module;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        if (!RegisterClassA(&wc)) return nullptr;
    }
    auto cam = std::make_unique<Camera>();
    cam->settings = ReadSettings();
    cam->SetSize(cam->settings.width, cam->settings.height);
    HWND wnd = CreateWindowExA(0, kClassName, name, style, x, y, width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_module, cam.get());
    if (!wnd) return nullptr;
    cam.release();  // the window owns it now
    Log("create");
    return wnd;
}

__declspec(dllexport) BOOL WINAPI capGetDriverDescriptionA(UINT index, LPSTR name, int nameSize, LPSTR version,
                                                           int versionSize) {
    if (index != 0) return FALSE;
    if (name && nameSize > 0) std::snprintf(name, static_cast<size_t>(nameSize), "%s", "Stand-in camera");
    if (version && versionSize > 0) std::snprintf(version, static_cast<size_t>(versionSize), "%s", "1.0");
    return TRUE;
}

}  // extern "C"
