#include "CameraSupport.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TestPattern.h"
#include "tools/win/camera_standin/StandInFiles.h"

namespace camera_test {

using Lines = std::vector<std::string>;

bool AddCamera(const harness::WorkDir& dir, bool withCamera) {
    return dir.CopyFromBin("TavCam.exe") && (!withCamera || dir.CopyFromTestBin("avicap32.dll"));
}

std::vector<std::string> CameraLog(const std::string& folder) {
    return harness::ReadLines(folder + "\\" + camstandin::kLogFile);
}

int CountLog(const std::string& folder, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : CameraLog(folder))
        if (line.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

bool WaitForLog(const std::string& folder, const std::string& prefix, DWORD ms, int count) {
    return harness::WaitFor([&] { return CountLog(folder, prefix) >= count; }, ms);
}

bool WriteCameraSettings(const std::string& folder, const std::string& text) {
    FILE* f = std::fopen((folder + "\\" + camstandin::kSettingsFile).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

namespace {

// A dialog of process `pid` with this title (nullptr: any) that `accept` takes.
HWND FindOf(DWORD pid, const char* title, bool (*accept)(HWND)) {
    return harness::FindProcessWindow(pid, [&](HWND wnd) {
        return harness::IsDialogBox(wnd) && (!title || harness::WindowTitle(wnd) == title) && accept(wnd);
    });
}

bool IsMainDialog(HWND wnd) { return GetDlgItem(wnd, kSnapshot) != nullptr; }
bool IsFrame(HWND wnd) { return GetDlgItem(wnd, kFrameBackground) != nullptr; }
bool IsFlash(HWND wnd) {
    return !IsMainDialog(wnd) && !IsFrame(wnd) && (GetWindowLongA(wnd, GWL_STYLE) & WS_THICKFRAME) &&
           GetWindow(wnd, GW_OWNER) != nullptr && GetWindow(wnd, GW_CHILD) == nullptr;
}
bool IsOtherVisibleDialog(HWND wnd) { return !IsMainDialog(wnd) && IsWindowVisible(wnd); }

}  // namespace

HWND FindDialogOf(DWORD pid, const char* title) { return FindOf(pid, title, IsOtherVisibleDialog); }

HWND WaitForDialogOf(DWORD pid, const char* title, DWORD ms) {
    HWND found = nullptr;
    harness::WaitFor([&] { return (found = FindDialogOf(pid, title)) != nullptr; }, ms);
    return found;
}

HWND FindMainDialog(DWORD pid) {
    HWND found = FindOf(pid, "TavCam", IsMainDialog);
    return found && IsWindowVisible(found) ? found : nullptr;
}

void PressButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND WaitForCameraBox(DWORD pid, const std::string& text, DWORD ms) {
    HWND box = nullptr;
    harness::WaitFor(
        [&] {
            box = FindDialogOf(pid, "TavCam");
            return box && FindChild(box, [&](HWND c) { return harness::WindowText(c) == text; }) != nullptr;
        },
        ms);
    return box && FindChild(box, [&](HWND c) { return harness::WindowText(c) == text; }) ? box : nullptr;
}

namespace {
constexpr char kVideoProgramKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\moviemk.exe";
}  // namespace

bool VideoProgramRegistered(HKEY hive) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, kVideoProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

VideoProgramRegistration::VideoProgramRegistration(HKEY hive, const std::string& value, DWORD type)
    : hive_(hive) {
    if (VideoProgramRegistered(hive)) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(hive, kVideoProgramKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    ok_ = RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!ok_) RegDeleteKeyA(hive_, kVideoProgramKey);
}

VideoProgramRegistration::~VideoProgramRegistration() {
    if (ok_) RegDeleteKeyA(hive_, kVideoProgramKey);
}

std::string ProgramFilesFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::string InstalledVideoProgramPath() { return ProgramFilesFolder() + "\\Movie Maker\\moviemk.exe"; }

InstalledVideoProgram::InstalledVideoProgram(const std::string& testProgram)
    : folder_(ProgramFilesFolder() + "\\Movie Maker") {
    if (ProgramFilesFolder().empty()) return;
    if (GetFileAttributesA(InstalledVideoProgramPath().c_str()) != INVALID_FILE_ATTRIBUTES) return;
    madeFolder_ = CreateDirectoryA(folder_.c_str(), nullptr) != FALSE;
    ok_ = CopyFileA((harness::TestBinDir() + "\\" + testProgram).c_str(), InstalledVideoProgramPath().c_str(),
                    TRUE) != FALSE;
}

InstalledVideoProgram::~InstalledVideoProgram() {
    if (ok_) {
        DeleteFileA(InstalledVideoProgramPath().c_str());
        DeleteFileA((folder_ + "\\started.log").c_str());
    }
    if (madeFolder_) RemoveDirectoryA(folder_.c_str());
}

bool Camera::Start(DWORD ms) {
    if (!process_.Start(folder_ + "\\TavCam.exe", folder_)) return false;
    harness::WaitFor(
        [&] {
            wnd_ = FindOf(process_.pid(), "TavCam", IsMainDialog);
            return wnd_ && IsWindowVisible(wnd_);
        },
        ms);
    if (!wnd_) return false;
    frame_ = FindOf(process_.pid(), nullptr, IsFrame);
    flash_ = FindOf(process_.pid(), nullptr, IsFlash);
    return frame_ != nullptr && flash_ != nullptr;
}

long Camera::RunToExit(DWORD ms) {
    return harness::RunToExit(process_, folder_ + "\\TavCam.exe", folder_, ms);
}

bool Camera::Checked(int id) const {
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int Camera::Selection(int list) const { return static_cast<int>(SendMessageA(Item(list), CB_GETCURSEL, 0, 0)); }

std::vector<std::string> Camera::ListEntries(int list) const {
    std::vector<std::string> entries;
    const int count = static_cast<int>(SendMessageA(Item(list), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Asked in wide characters: those are what Wine passes on whole
        // between processes.
        wchar_t text[64] = {};
        SendMessageW(Item(list), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c) narrow.push_back(static_cast<char>(*c));
        entries.push_back(narrow);
    }
    return entries;
}

int Camera::ProgressPosition() const { return static_cast<int>(SendMessageA(Item(kCountdown), PBM_GETPOS, 0, 0)); }

int Camera::ProgressMaximum() const {
    return static_cast<int>(SendMessageA(Item(kCountdown), PBM_GETRANGE, FALSE, 0));
}

void Camera::Click(int id) const { PressButton(wnd_, id); }

void Camera::Choose(int list, int index) const {
    SendMessageA(Item(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(wnd_, WM_COMMAND, MAKEWPARAM(list, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(list)));
}

void Camera::Key(HWND target, UINT message, UINT key) const {
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    PostMessageA(target, message, key, up ? static_cast<LPARAM>(0xC0000001u) : 1);
}

bool Camera::SaveAs(const std::string& path, DWORD ms) {
    Click(kSave);
    HWND saveAs = WaitForDialogOf(process_.pid(), "Save As", ms);
    if (!saveAs) return false;
    HWND nameBox = FindChild(saveAs, [](HWND c) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        return _stricmp(cls, "Edit") == 0 && IsWindowVisible(c);
    });
    if (!nameBox) return false;
    SendMessageA(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(saveAs, IDOK);
    // The dialog's questions are boxes of the same process with a Yes
    // button; each is answered once.
    HWND answered = nullptr;
    return harness::WaitFor(
        [&] {
            if (!IsWindow(saveAs)) return true;
            HWND question = harness::FindProcessWindow(process_.pid(), [&](HWND w) {
                return w != saveAs && w != answered && IsWindowVisible(w) && GetDlgItem(w, IDYES) != nullptr;
            });
            if (question) {
                PressButton(question, IDYES);
                answered = question;
            }
            return false;
        },
        ms);
}

DWORD Camera::WaitExit(DWORD ms) {
    DWORD code = 0;
    if (!process_.WaitExit(ms, &code)) return ~0u;
    return code;
}

long Camera::LastGrab() const {
    const Lines log = Log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->compare(0, 5, "grab ") == 0) return std::strtol(it->c_str() + 5, nullptr, 10);
    return -1;
}

namespace {
struct ChildSearch {
    const std::function<bool(HWND)>* match;
    HWND found;
};
BOOL CALLBACK MatchChild(HWND wnd, LPARAM l) {
    auto* s = reinterpret_cast<ChildSearch*>(l);
    if (!(*s->match)(wnd)) return TRUE;
    s->found = wnd;
    return FALSE;
}
}  // namespace

HWND FindChild(HWND parent, const std::function<bool(HWND)>& match) {
    ChildSearch s{&match, nullptr};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

POINT ClientOrigin(HWND wnd) {
    POINT p{0, 0};
    ClientToScreen(wnd, &p);
    return p;
}

namespace {
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}
}  // namespace

Bitmap ReadBitmap(const std::string& path) {
    Bitmap bmp;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bmp;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bmp.bytes.insert(bmp.bytes.end(), chunk, chunk + got);
    std::fclose(f);
    const auto& b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
    bmp.pixelOffset = Le(b, 10, 4);
    bmp.width = static_cast<int>(Le(b, 18, 4));
    bmp.height = static_cast<int>(Le(b, 22, 4));
    bmp.bitCount = static_cast<int>(Le(b, 28, 2));
    const size_t stride = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t{3};
    bmp.ok = bmp.bitCount == 24 && bmp.width > 0 && bmp.height > 0 && Le(b, 2, 4) == b.size() &&
             bmp.pixelOffset + stride * static_cast<size_t>(bmp.height) <= b.size();
    return bmp;
}

COLORREF Bitmap::Pixel(int x, int y) const {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t at = pixelOffset + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
    return static_cast<COLORREF>(bytes[at + 2]) << 16 | static_cast<COLORREF>(bytes[at + 1]) << 8 | bytes[at];
}

long FrameNumber(int width, const std::function<COLORREF(int, int)>& pixel) {
    return camstandin::ReadFrameNumber(width, [&](int x, int y) {
        const COLORREF c = pixel(x, y);
        return camstandin::Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
    });
}

}  // namespace camera_test
