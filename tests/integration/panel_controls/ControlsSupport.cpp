/*
 * Drives the real panel for the controls tests and reads back what it did: commands at the
 * simulated controller, words in the settings file, control states and the picture on the
 * on-screen display. A test writes settings first, starts the panel synchronised, causes something
 * and then waits for the effect. The waits pump messages, because windows made on the test's
 * thread receive notices from the panel. The display is recognised by comparing screen pixels with
 * bitmaps loaded from a program file.
 */
#include "ControlsSupport.h"

#include <commctrl.h>
#include <dbt.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace controls_test {

const char kDevconEnable[] = "devcon.exe|enable @SD\\VID_02DF&PID_9103*";
const char kDevconDisable[] = "devcon.exe|disable @SD\\VID_02DF&PID_9103*";

namespace {

constexpr int kPictureWidth = 113;
constexpr int kPictureHeight = 133;
// Every third pixel in both directions gives 38 x 45 = 1710 samples of a picture; the limit below
// is a little over 2 % of them.
constexpr int kGrid = 3;
// A picture counts as shown when at most this many grid samples differ.
constexpr int kMatchLimit = 40;

const int kPictureIds[] = {139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
                           149, 150, 151, 152, 153, 154, 155, 156, 157, 158,
                           159, 160, 161, 162, 163, 164, 169, 170};

// 32-bit top-down pixels of a bitmap (or of a screen area).
std::vector<uint32_t> Pixels(HDC dc, HBITMAP bitmap, int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * w + x; at 32
    // bits a row needs no padding.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS))
        pixels.clear();
    return pixels;
}

std::vector<uint32_t> ScreenPixels(POINT topLeft, int w, int h) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, screen, topLeft.x, topLeft.y, SRCCOPY);
    // GetDIBits needs the bitmap out of any device context, so it is deselected before Pixels
    // reads it.
    SelectObject(mem, old);
    std::vector<uint32_t> pixels = Pixels(mem, bitmap, w, h);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Allows a difference of 8 in each of the three colour bytes: 0x10 and 0x18 are near, 0x10 and
// 0x19 are not. The top byte holds no colour and is not compared.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > 8) return false;
    }
    return true;
}

// Asks by message because GetWindowText does not read controls of another process. A panel that
// does not answer gives a text of its own, so it is not taken for an empty control.
std::string WindowText(HWND wnd) {
    char text[256] = {};
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(wnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 3000, &got))
        return "<no answer>";
    return text;
}

}  // namespace

std::string Hex32(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// --- PictureSet ---

PictureSet::PictureSet(const std::string& exePath) {
    // Opened as data: none of the program's code runs, only its resources are read. If this fails,
    // no bitmap is loaded and Mismatches returns -1 for every id.
    module_ = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module_) return;
    HDC screen = GetDC(nullptr);
    for (int id : kPictureIds) {
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(module_, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!bitmap) continue;
        bitmaps_.emplace_back(id, bitmap);
        ++count_;
    }
    ReleaseDC(nullptr, screen);
}

PictureSet::~PictureSet() {
    for (auto& b : bitmaps_) DeleteObject(b.second);
    if (module_) FreeLibrary(module_);
}

// Counts the grid samples where the screen at topLeft differs from the picture, leaving out those
// inside the screen rectangles in skip. 0 is a perfect match; -1 means that the id has no bitmap
// or the pixels could not be read.
int PictureSet::Mismatches(int pictureId, POINT topLeft, const std::vector<RECT>& skip) const {
    HBITMAP bitmap = nullptr;
    for (const auto& b : bitmaps_)
        if (b.first == pictureId) bitmap = b.second;
    if (!bitmap) return -1;
    HDC screen = GetDC(nullptr);
    const std::vector<uint32_t> picture = Pixels(screen, bitmap, kPictureWidth, kPictureHeight);
    ReleaseDC(nullptr, screen);
    const std::vector<uint32_t> shown = ScreenPixels(topLeft, kPictureWidth, kPictureHeight);
    if (picture.empty() || shown.empty()) return -1;
    int mismatches = 0;
    for (int y = 0; y < kPictureHeight; y += kGrid)
        for (int x = 0; x < kPictureWidth; x += kGrid) {
            const POINT p{topLeft.x + x, topLeft.y + y};
            bool covered = false;
            for (const RECT& r : skip)
                if (PtInRect(&r, p)) covered = true;
            if (covered) continue;
            const size_t i = static_cast<size_t>(y) * kPictureWidth + x;
            if (!Near(picture[i], shown[i])) ++mismatches;
        }
    return mismatches;
}

// --- ControlsFixture ---

ControlsFixture::ControlsFixture() {
    // Copies of ProgramRecorder log each start under the name they carry. TavCam is not one of its
    // companion names, so that copy logs and ends without opening a window.
    const std::string recorder = sim::TestBinDir() + "\\ProgramRecorder.exe";
    for (const char* name : {"devcon.exe", "TavCam.exe"})
        CopyFileA(recorder.c_str(), folder.file(name).c_str(), FALSE);
}

ControlsFixture::~ControlsFixture() = default;

bool ControlsFixture::WriteSettings(const std::vector<uint8_t>& record) {
    return panel_test::WriteFileBytes(folder.file("TavWin.dat"), record);
}

bool ControlsFixture::StartSynchronised() {
    if (!controller.Plug()) return false;
    if (!panel.Start()) return false;
    // Messages are pumped throughout: the full push notifies a "TavAging"
    // window that a test may have made on this thread.
    if (!harness::WaitFor([&] { return controller.SyncRequests() > 0; }, 10000)) return false;
    // Both pushes end with "Full Speed"; the full one also asks devcon.
    const int first = WaitForCommandFrom("E7", 0, 10000);
    if (first < 0) return false;
    // The search goes on behind the first hit; from 0 it would return the same E7 again. With the
    // first at index 5 it begins at 6.
    const int second = WaitForCommandFrom("E7", static_cast<size_t>(first) + 1, 10000);
    if (second < 0) return false;
    if (!harness::WaitFor([&] { return Started(kDevconEnable) + Started(kDevconDisable) >= 1; }, 10000))
        return false;
    if (Word(kCameraWord) == (kSet | 1)) {
        // The full push switches a camera that is on off, and on again 1 s later.
        if (WaitForCommandFrom("E8 camera 1", static_cast<size_t>(second) + 1, 10000) < 0) return false;
    }
    harness::PumpMessages(200);
    controller.ClearRecords();
    return true;
}

bool ControlsFixture::Send(const std::string& text) {
    return controller.SendText(text) && controller.WaitForSent(10000);
}

bool ControlsFixture::Key(int code) { return panel_test::SendHotKey(controller, code); }

int ControlsFixture::WaitForCommand(const std::string& prefix, DWORD ms) {
    return WaitForCommandFrom(prefix, 0, ms);
}

// Returns the index of the match, or -1 after ms. The repeated asking is left to harness::WaitFor,
// so that messages to this thread's windows are handled in between.
int ControlsFixture::WaitForCommandFrom(const std::string& prefix, size_t from, DWORD ms) {
    int found = -1;
    harness::WaitFor([&] { return (found = controller.WaitForCommand(prefix, 0, from)) >= 0; }, ms);
    return found;
}

// Returns all commands since the records were last cleared. With expected above 0 it first waits
// up to 10 s for that many; the pause of ms then lets surplus commands show up. With 0 there is
// only the pause, which suits a check that nothing comes.
std::vector<std::string> ControlsFixture::CommandsAfter(DWORD ms, size_t expected) {
    if (expected > 0) harness::WaitFor([&] { return controller.Commands().size() >= expected; }, 10000);
    harness::PumpMessages(ms);
    return controller.CommandTexts();
}

std::vector<uint8_t> ControlsFixture::Settings() const {
    return panel_test::ReadFileBytes(folder.file("TavWin.dat"));
}

uint32_t ControlsFixture::Word(size_t offset) const {
    const std::vector<uint8_t> bytes = Settings();
    // A missing or short file gives ~0u, so a failed read does not pass for a word of 0.
    if (bytes.size() < offset + 4) return ~0u;
    return panel_test::WordAt(bytes, offset);
}

// Overwrites the word at kMarkerWord in the saved file. A save by the panel replaces it, so even a
// save that changes no value is noticed. A settings file must already exist, since OPEN_EXISTING
// fails without one.
bool ControlsFixture::MarkSettings() {
    HANDLE file = CreateFileA(folder.file("TavWin.dat").c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint8_t marker[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    DWORD written = 0;
    const bool ok = SetFilePointer(file, static_cast<LONG>(kMarkerWord), nullptr, FILE_BEGIN) ==
                        kMarkerWord &&
                    WriteFile(file, marker, sizeof marker, &written, nullptr) && written == 4;
    CloseHandle(file);
    return ok && !SavedSinceMark();
}

bool ControlsFixture::WaitForSave(DWORD ms) {
    return harness::WaitFor([&] { return SavedSinceMark(); }, ms);
}

bool ControlsFixture::Checked(int id) const {
    return IsDlgButtonChecked(panel.wnd(), id) == BST_CHECKED;
}

int ControlsFixture::ListSelection(int id) const {
    return static_cast<int>(SendMessageA(GetDlgItem(panel.wnd(), id), CB_GETCURSEL, 0, 0));
}

int ControlsFixture::SliderPosition() const {
    return static_cast<int>(SendMessageA(GetDlgItem(panel.wnd(), kSlider), TBM_GETPOS, 0, 0));
}

void ControlsFixture::ChooseListEntry(int id, int index) {
    HWND list = GetDlgItem(panel.wnd(), id);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELENDOK that a user's choice would
    // cause is sent by hand.
    SendMessageA(panel.wnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
}

bool ControlsFixture::ShowPanel() {
    if (!panel.Visible()) panel.TrayClick(WM_LBUTTONDOWN);
    return harness::WaitFor([&] { return panel.Visible(); }, 10000);
}

// Knows the display by its picture control and keeps the handle for later calls; it searches again
// once that window is gone.
HWND ControlsFixture::FindOsd() {
    if (osd_ && IsWindow(osd_)) return osd_;
    osd_ = harness::FindProcessWindow(panel.pid(), [](HWND wnd) {
        return harness::IsDialogBox(wnd) && GetDlgItem(wnd, IDC_OSD_PICTURE) != nullptr;
    });
    return osd_;
}

OsdView ControlsFixture::ReadOsd() {
    OsdView view;
    HWND osd = FindOsd();
    if (!osd) return view;
    view.visible = IsWindowVisible(osd) != FALSE;
    if (!view.visible) return view;
    std::vector<RECT> skip;
    HWND resolution = GetDlgItem(osd, 1029), percent = GetDlgItem(osd, 1068);
    for (HWND text : {resolution, percent}) {
        if (!IsWindowVisible(text)) continue;
        RECT r;
        GetWindowRect(text, &r);
        skip.push_back(r);
    }
    if (IsWindowVisible(resolution)) view.resolutionText = WindowText(resolution);
    if (IsWindowVisible(percent)) view.percentText = WindowText(percent);
    RECT picture;
    GetWindowRect(GetDlgItem(osd, 1066), &picture);
    const POINT topLeft{picture.left, picture.top};
    int best = -1;
    for (int id : kPictureIds) {
        const int m = pictures.Mismatches(id, topLeft, skip);
        if (m >= 0 && (best < 0 || m < best)) {
            best = m;
            view.picture = id;
        }
    }
    view.mismatches = best;
    // The nearest picture is named only if it is near enough: 40 differing samples pass, 41 give
    // picture 0. The count stays in mismatches either way.
    if (best < 0 || best > kMatchLimit) view.picture = 0;
    return view;
}

// Met at once if the picture is already showing. To prove a second showing of the same picture,
// wait for WaitForOsdHidden first.
bool ControlsFixture::WaitForOsd(int picture, DWORD ms) {
    return harness::WaitFor(
        [&] {
            const OsdView v = ReadOsd();
            return v.visible && v.picture == picture;
        },
        ms);
}

// Needs an existing window: a display that was never created does not count as hidden, and the
// wait runs into its timeout.
bool ControlsFixture::WaitForOsdHidden(DWORD ms) {
    return harness::WaitFor(
        [&] {
            HWND osd = FindOsd();
            return osd && !IsWindowVisible(osd);
        },
        ms);
}

// --- TitledWindow ---

// Records every message; closing and private messages end here.
TitledWindow::TitledWindow(const char* title)
    : window_({"TavControlsTestWindow"}, title,
              [this](UINT msg, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                  received_.push_back(Received{msg, w, l});
                  // Default handling of WM_CLOSE would destroy the window; answering 0 keeps it
                  // alive for further messages.
                  if (msg == WM_CLOSE || msg >= WM_USER) return 0;
                  return std::nullopt;
              }) {}

int TitledWindow::Count(UINT message) const {
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [&](const Received& r) { return r.message == message; }));
}

std::vector<TitledWindow::Received> TitledWindow::Of(UINT message) const {
    std::vector<Received> out;
    for (const Received& r : received_)
        if (r.message == message) out.push_back(r);
    return out;
}

// --- stand-ins ---

AppDllOverride::AppDllOverride(const std::string& program, const std::string& dll)
    : key_("Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides"), dll_(dll) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // Wine then tries a native DLL of this name before its built-in one. sizeof counts the closing
    // zero too, as REG_SZ data must: 15 bytes.
    static const char kOrder[] = "native,builtin";
    ok_ = RegSetValueExA(key, dll_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder) ==
          ERROR_SUCCESS;
    RegCloseKey(key);
}

AppDllOverride::~AppDllOverride() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, dll_.c_str());
    RegCloseKey(key);
}

bool AddBatchStandIns(const panel_test::PanelFolder& folder) {
    bool ok = true;
    // Each batch file logs in ProgramRecorder's form, such as ps.bat|arguments: ^ keeps the bar
    // from being a pipe, and %~dp0 is the batch file's own folder. With ok last, the second file
    // is written even if the first failed.
    for (const char* batch : {"ps.bat", "nps.bat"})
        ok = panel_test::WriteText(folder.file(batch),
                                   std::string("@echo ") + batch + "^|%*>>\"%~dp0started.log\"\r\n") && ok;
    return ok;
}

bool AddAdapterStandIn(const panel_test::PanelFolder& folder, const std::string& address) {
    const std::string dll = sim::TestBinDir() + "\\adapter\\iphlpapi.dll";
    return CopyFileA(dll.c_str(), folder.file("iphlpapi.dll").c_str(), FALSE) &&
           SetAdapterAddress(folder, address);
}

bool SetAdapterAddress(const panel_test::PanelFolder& folder, const std::string& address) {
    return panel_test::WriteText(folder.file("adapter.txt"), address + "\r\n");
}

// --- device notices ---

LRESULT SendDeviceInterfaceEvent(HWND panel, WPARAM event, const std::string& name) {
    constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
    // The structure ends in a name array of one character, so the record is sized by hand: a
    // ten-character name takes the offset plus 11 bytes. The zero fill also ends the name.
    std::vector<uint8_t> record(kNameOffset + name.size() + 1, 0);
    auto* header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(record.data());
    header->dbcc_size = static_cast<DWORD>(record.size());
    header->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(record.data() + kNameOffset, name.c_str(), name.size());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(panel, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record.data()),
                             SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

}  // namespace controls_test
