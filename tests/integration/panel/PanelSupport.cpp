/*
 * Drives a real TavWin.exe from outside, so that tests can prepare its files and watch its
 * behaviour through Win32 calls alone. A PanelFolder is filled first, a Panel built on it starts
 * the process and keeps its main dialog's handle, and the queries, clicks and tray choices then go
 * to that handle as window messages. Programs the panel launches are seen through lines in
 * "started.log", icon requests through the fake taskbar's recorded calls. Nearly all waiting is
 * polling with a time limit, so a panel that does not react gives false, nullptr or ~0u instead of
 * hanging the test.
 */
#include "PanelSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SimulatedController.h"
#include "VsmbusService.h"

namespace panel_test {

// The nullptr ends the list: PanelFolder's copy loop runs until it meets it, so new names go in
// front of it.
const char* const kRecordedPrograms[] = {
    "explorer.exe", "IEXPLORE.EXE", "TavBat.exe", "TavTimer.exe", "TavFn.exe",
    "RudTscCb.exe", "mmc.exe",      "user1.exe",  "user2.exe",    "user 5.exe",
    nullptr,
};

// Returns an empty vector both for a file that cannot be opened and for one with no bytes, so a
// caller that must tell them apart has to check separately.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Sharing for writing lets the read succeed while another process still holds the file open to
    // write it.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    uint8_t buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count has to end the loop
    // as well as a failure.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    return bytes;
}

// Replaces any existing content. A write cut short, as on a full drive, gives false but leaves the
// shortened file in place.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // An empty vector skips WriteFile and still succeeds: `written` stays 0, which equals the
    // size, and CREATE_ALWAYS has already emptied the file.
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                               &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool FillDrive(const std::string& filler) {
    // 16u << 20 is 16,777,216 bytes, or 32,768 blocks of 512. Reaching it means the drive did not
    // run full, and the filler is deleted again.
    constexpr size_t kNoSmallDrive = 16u << 20;
    HANDLE f = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const std::vector<char> block(512, 'F');
    DWORD written = 0;
    size_t total = 0;
    while (total < kNoSmallDrive &&
           WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written == block.size())
        total += written;
    // The last bytes of a block that no longer fitted.
    for (int i = 0; i < 512 && WriteFile(f, block.data(), 1, &written, nullptr) && written == 1; ++i) {
    }
    CloseHandle(f);
    if (total < kNoSmallDrive) return true;
    DeleteFileA(filler.c_str());
    return false;
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads a little-endian word. An offset with fewer than four bytes behind it gives the marker
// 0xBADBAD00, so a comparison in a test fails with a recognisable value instead of reading past
// the end.
uint32_t WordAt(const std::vector<uint8_t>& b, size_t offset) {
    if (b.size() < offset + 4) return 0xBADBAD00u;
    return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
           static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

// Stores the lowest byte first, the order WordAt reads. There is no bounds check: offset + 4 must
// not exceed the vector's size, so 252 is the last usable offset in a 256-byte record.
static void PutWord(std::vector<uint8_t>& b, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Starts from 256 zero bytes and writes only the listed words, so the offsets left out, such as 36
// and 48, stay zero. The word 0x8000002B at offset 8 becomes the bytes 2B 00 00 80.
std::vector<uint8_t> DefaultSettings() {
    std::vector<uint8_t> b(256, 0);
    const std::pair<size_t, uint32_t> words[] = {
        {0, 0x20080117u},  {4, 0x01000000u},  {8, 0x8000002Bu},  {12, 0x80000000u},
        {16, 0x80000000u}, {20, 0x80000001u}, {24, 0x80000000u}, {28, 0x80000000u},
        {32, 0x80000000u}, {40, 0x80000001u}, {44, 0x80000005u}, {52, 0x80000004u},
        {56, 0x8000005Fu}, {60, 0x8000004Bu}, {64, 0x80000000u}, {68, 0xFFFFFFFFu},
        {72, 0x80000000u},
    };
    for (const auto& w : words) PutWord(b, w.first, w.second);
    return b;
}

// The replacements are written over the defaults in list order, so when an offset appears twice
// the later value stays.
std::vector<uint8_t> SettingsWith(std::initializer_list<std::pair<size_t, uint32_t>> words) {
    std::vector<uint8_t> b = DefaultSettings();
    for (const auto& w : words) PutWord(b, w.first, w.second);
    return b;
}

::testing::AssertionResult ArrivesAfterItsWait(double fromMs, double arrivalMs, double waitMs) {
    // With a wait of 1000 ms, arrivals from 998 ms to 4000 ms after `fromMs` pass. Both times must
    // come from the same clock.
    constexpr double kLateness = 3000;
    constexpr double kClockRounding = 2;  // the timers count whole milliseconds
    const double after = arrivalMs - fromMs;
    char text[128];
    std::snprintf(text, sizeof text, "arrived %.0f ms after, the panel waits %.0f ms", after, waitMs);
    if (after >= waitMs - kClockRounding && after <= waitMs + kLateness) return ::testing::AssertionSuccess() << text;
    return ::testing::AssertionFailure() << text << (after < waitMs ? ": too early" : ": too late");
}

::testing::AssertionResult RepeatsEvery(long count, double windowMs, double periodMs) {
    // The extra one covers a window that opens just before a tick: 10,000 ms at a period of 1000
    // ms can hold 11 ticks. The lower bound is then 11 / 2 - 1 = 4.5, so counts from 5 to 11 pass.
    // `periodMs` must not be zero.
    const double most = windowMs / periodMs + 1;
    char text[128];
    std::snprintf(text, sizeof text, "%ld in %.0f ms, one per %.0f ms", count, windowMs, periodMs);
    if (count <= most && count >= most / 2 - 1) return ::testing::AssertionSuccess() << text;
    return ::testing::AssertionFailure() << text << (count > most ? ": too many" : ": too few");
}

// --- PanelFolder ---

PanelFolder::PanelFolder(bool withStandIns, bool withRelay) {
    // A panel ended by force (here or in an earlier test program of this
    // session) leaves the driver's service registered with its own folder,
    // gone since; the panel started here would stop at "Unable to install
    // driver.". Each folder starts from a session without it.
    vsmbus_test::RemoveVsmbus();
    dir_.CopyFromBin("TavWin.exe");
    // The test SMBus driver beside the panel, so its start-up shows no box.
    dir_.CopyFromTestBin("vsmbus.sys");
    // In a folder made without the relay, Panel::Start should be told not to wait for it;
    // otherwise it spends its whole time limit looking for "RudWin" before it returns.
    if (withRelay) dir_.CopyFromBin("TavMsg.exe");
    if (withStandIns) sim::CopyStandInDlls(dir_.path());
    // One recorder program is copied under every listed name, so whichever of them the panel
    // launches from this folder is the recorder.
    const std::string recorder = sim::TestBinDir() + "\\ProgramRecorder.exe";
    for (const char* const* name = kRecordedPrograms; *name; ++name)
        CopyFileA(recorder.c_str(), dir_.file(*name).c_str(), FALSE);
}

// Reads the log afresh on each call, which is what lets WaitForStarted see lines added while it
// polls.
std::vector<std::string> PanelFolder::Started() const {
    return harness::ReadLines(dir_.file("started.log"));
}

int PanelFolder::CountStarted(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Started())
        if (l == line) ++n;
    return n;
}

// Counts every matching line since the folder was made, not since this call. To wait for a second
// start of the same program, pass a count of 2. More lines than asked for also satisfy it.
bool PanelFolder::WaitForStarted(const std::string& line, DWORD ms, int count) const {
    return harness::WaitFor([&] { return CountStarted(line) >= count; }, ms);
}

// --- Panel ---

Panel::~Panel() {
    // A test that did not end the panel: end it now, with its relay and the
    // driver service its exit would have removed.
    const bool endedByForce = process_.Running();
    process_.Terminate();
    if (endedByForce) vsmbus_test::RemoveVsmbus();
    // WM_QUIT ends the relay's message loop without any of its windows handling a close. The wait
    // that follows keeps this relay's window from being taken for the next panel's.
    if (HWND relay = FindWindowA(nullptr, "RudWin")) PostMessageA(relay, WM_QUIT, 0, 0);
    harness::WaitForNoWindow("RudWin", 10000);
}

namespace {
// The first window of process `pid` of this class and caption (nullptr:
// any), other than `exclude`.
HWND FindProcessWindow(DWORD pid, const char* className, const char* caption, HWND exclude,
                       bool visibleOnly) {
    return harness::FindProcessWindow(pid, [&](HWND wnd) {
        if (wnd == exclude || (visibleOnly && !IsWindowVisible(wnd))) return false;
        char cls[64] = {};
        GetClassNameA(wnd, cls, sizeof cls);
        return std::strcmp(cls, className) == 0 && (!caption || harness::WindowTitle(wnd) == caption);
    });
}
}  // namespace

// The result tells only whether the main dialog was found; a relay that does not appear in time
// does not make it false. The two waits each get the full `ms`, so the call can take about twice
// that long.
bool Panel::Start(DWORD ms, bool waitForRelay) {
    if (!process_.Start(exe_, dir_)) return false;
    harness::WaitFor(
        [&] {
            // Hidden windows count here, so a panel that starts without showing its dialog is
            // still found. A candidate without the link label is dropped and the search is
            // repeated until the time runs out.
            wnd_ = FindProcessWindow(process_.pid(), "#32770", "TavWin", nullptr, false);
            // The main dialog is the one with the link label.
            if (wnd_ && !GetDlgItem(wnd_, kLinkLabel)) wnd_ = nullptr;
            return wnd_ != nullptr;
        },
        ms);
    if (wnd_ && waitForRelay) harness::WaitForWindow("RudWin", ms);
    return wnd_ != nullptr;
}

// The two bracketed results keep a missing control and a panel that does not reply apart from a
// control whose text is empty. Text beyond 255 characters is cut off.
std::string Panel::ItemText(int id) const {
    char text[256] = {};
    HWND item = GetDlgItem(wnd_, id);
    if (!item) return "<no control>";
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(item, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 3000, &got))
        return "<no answer>";
    return text;
}

bool Panel::ItemEnabled(int id) const { return IsWindowEnabled(GetDlgItem(wnd_, id)) != FALSE; }

// Looks at the control's own style bit. IsWindowVisible would also need the dialog to be visible,
// and so would report every control as hidden while the panel sits in the tray.
bool Panel::ItemVisible(int id) const {
    return (GetWindowLongA(GetDlgItem(wnd_, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Panel::Centred() const {
    RECT r;
    if (!GetWindowRect(wnd_, &r)) return false;
    // A window 400 pixels wide on a screen of 1024 belongs at x = 312, and left edges from 310 to
    // 314 are accepted.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    return std::abs(r.left - x) <= 2 && std::abs(r.top - y) <= 2;
}

// WM_NULL asks the window to do nothing, so the probe changes no state; only a reply within the
// limit counts.
bool Panel::Answers(DWORD ms) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(wnd_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result) != 0;
}

// Carries the same parameters a real button sends its dialog. The message goes straight to the
// dialog, so it arrives even when the button is disabled; check ItemEnabled first where that
// matters.
void Panel::Click(int id) const {
    PostMessageA(wnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(wnd_, id)));
}

// Returns only after the panel has handled the message. A click that opens the menu belongs in
// ChooseFromTrayMenu, which posts it, because an open menu would keep a sending test waiting.
LRESULT Panel::TrayClick(UINT mouseMessage) const {
    return SendMessageA(wnd_, kTrayNotify, 128, static_cast<LPARAM>(mouseMessage));
}

bool Panel::ChooseFromTrayMenu(UINT command) {
    PostMessageA(wnd_, kTrayNotify, 128, WM_RBUTTONDOWN);
    HWND menu = nullptr;
    // "#32768" is the system's window class for popup menus. It is searched in the panel's process
    // only, so another program's open menu is not picked up.
    harness::WaitFor([&] { return (menu = FindProcessWindow(pid(), "#32768", nullptr, nullptr, true)) != nullptr; },
                     5000);
    if (!menu) return false;
    // Keyboard choice: with nothing selected, Down selects "Show", then
    // "On battery…", "Cancel", then (past the separator) "Exit".
    int downs = 0;
    // These counts follow the order of the menu's items, so a change to the menu has to be
    // repeated here. A command not listed gets 0 and closes the menu with Escape, choosing
    // nothing.
    switch (command) {
    case kMenuShow: downs = 1; break;
    case kMenuOnBattery: downs = 2; break;
    case kMenuCancel: downs = 3; break;
    case kMenuExit: downs = 4; break;
    default: downs = 0; break;
    }
    for (int i = 0; i < downs; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0xC0000000);
    }
    const WPARAM key = downs == 0 ? VK_ESCAPE : VK_RETURN;
    PostMessageA(menu, WM_KEYDOWN, key, 0);
    PostMessageA(menu, WM_KEYUP, key, 0xC0000000);
    // Choosing an item takes the menu down, so its disappearance shows that the keys were
    // processed. The command itself may still be running when this returns.
    return harness::WaitFor([&] { return !IsWindowVisible(menu); }, 5000);
}

// ~0u stands both for a menu that could not be used and for a process still running after `ms`.
DWORD Panel::ExitFromTray(DWORD ms) {
    if (!ChooseFromTrayMenu(kMenuExit)) return ~0u;
    DWORD code = ~0u;
    if (!process_.WaitExit(ms, &code)) return ~0u;
    return code;
}

// --- message boxes ---

bool StartLinked(sim::SimulatedController& controller, Panel& panel) {
    return panel.Start() && controller.WaitForPanel(5000);
}

bool StartSynchronised(sim::SimulatedController& controller, Panel& panel) {
    return StartLinked(controller, panel) &&
           harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 5000);
}

// Code 5 is sent as "@SK(5)". The 16-byte buffer leaves room for a number of up to ten characters.
bool SendHotKey(sim::SimulatedController& controller, int code) {
    char text[16];
    std::snprintf(text, sizeof text, "@SK(%d)", code);
    return controller.SendText(text) && controller.WaitForSent(10000);
}

HWND FindMessageBox(DWORD pid, const char* caption) {
    // The main dialog is a #32770 titled "TavWin" as well: a message box is
    // the one without the link label.
    HWND found = nullptr;
    // When the first pass meets the main dialog, the second leaves it out and returns the message
    // box, or nullptr if no other visible window matches.
    HWND exclude = nullptr;
    for (int i = 0; i < 4; ++i) {
        found = FindProcessWindow(pid, "#32770", caption, exclude, true);
        if (!found || !GetDlgItem(found, kLinkLabel)) return found;
        exclude = found;
    }
    return nullptr;
}

HWND WaitForMessageBox(DWORD pid, const char* caption, DWORD ms) {
    HWND box = nullptr;
    harness::WaitFor([&] { return (box = FindMessageBox(pid, caption)) != nullptr; }, ms);
    return box;
}

namespace {
// A message box's icon is a static control too, so the longest text is kept to pick out the
// message. Returning TRUE carries the enumeration on to the next child.
BOOL CALLBACK LongestStatic(HWND wnd, LPARAM l) {
    auto* text = reinterpret_cast<std::string*>(l);
    char cls[32] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (_stricmp(cls, "Static") != 0) return TRUE;
    char buf[512] = {};
    SendMessageA(wnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    if (std::strlen(buf) > text->size()) *text = buf;
    return TRUE;
}
}  // namespace

std::string MessageBoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

// Posting avoids blocking if the click makes the panel open another box. Success means this box's
// window is destroyed, not merely hidden.
bool PressMessageBoxButton(HWND box, int buttonId, DWORD ms) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
    return harness::WaitFor([&] { return !IsWindow(box); }, ms);
}

// Checks at least once even when `ms` is 0. The peek is filtered to WM_QUIT, so other messages
// stay queued, but a WM_QUIT meant for a different window is removed and dropped.
bool WaitForQuitPosted(HWND wnd, DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        if (harness::TakeQuitPostedTo(wnd)) return true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            if (msg.hwnd == wnd) return true;
        Sleep(10);
    } while (GetTickCount() - start < ms);
    return false;
}

// --- registry and environment ---

ScopedRegistryValue::ScopedRegistryValue(HKEY root, const std::string& subkey, const char* name,
                                         const std::string& value)
    : root_(root), subkey_(subkey), name_(name ? name : ""), named_(name != nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        existed_ = true;
        char buffer[1024] = {};
        // Registry strings need not end in a zero, so one byte of the zeroed buffer is held back
        // to terminate the copy.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            hadValue_ = true;
            old_ = buffer;
        }
        RegCloseKey(key);
    }
    if (RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // The size includes the terminating zero, as REG_SZ data should.
    ok_ = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
}

ScopedRegistryValue::~ScopedRegistryValue() {
    // The key was absent before, so it goes together with anything stored beneath it in the
    // meantime, by the panel as well as by this object.
    if (!existed_) {
        RegDeleteTreeA(root_, subkey_.c_str());
        RegDeleteKeyA(root_, subkey_.c_str());
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, subkey_.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    // An unnamed value is the key's default one, and nullptr is passed again just as the
    // constructor did.
    const char* name = named_ ? name_.c_str() : nullptr;
    if (hadValue_)
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                       static_cast<DWORD>(old_.size() + 1));
    else
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// --- taskbar ---

FakeTaskbar::FakeTaskbar()
    : window_({"Shell_TrayWnd", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 10, 10}, "",
              [this](UINT msg, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                  // Only WM_COPYDATA is answered here. TRUE tells the shell function that the
                  // request was accepted, so the panel sees its icon call succeed.
                  if (msg != WM_COPYDATA) return std::nullopt;
                  if (const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l))
                      Record(reinterpret_cast<HWND>(w), *data);
                  return TRUE;
              }) {
    if (window_.hwnd())
        SetWindowPos(window_.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

size_t FakeTaskbar::Count(DWORD message) const {
    size_t n = 0;
    for (const Call& c : calls_)
        if (c.message == message) ++n;
    return n;
}

// Copies what it needs at once, because the sender's data is valid only while the message is being
// handled. A record under 16 bytes is still counted, with its fields left zero. ExpectTip must be
// called beforehand, as records already stored are not searched again.
void FakeTaskbar::Record(HWND sender, const COPYDATASTRUCT& data) {
    Call call{};
    call.message = static_cast<DWORD>(data.dwData);
    call.sender = sender;
    if (data.cbData >= 16 && data.lpData) {
        // The record starts with window, id, flags and callback message;
        // where the tip sits differs between Wine versions.
        const auto* words = static_cast<const UINT*>(data.lpData);
        call.window = words[0];
        call.id = words[1];
        call.flags = words[2];
        call.callbackMessage = words[3];
        std::wstring tip(tip_.begin(), tip_.end());
        const auto* bytes = static_cast<const uint8_t*>(data.lpData);
        // The terminating zero is part of the comparison, so text that merely begins with the
        // expected tip does not match. "TavWin" takes 7 wide characters, or 14 bytes, and is tried
        // at every second byte from 16 on.
        const size_t tipBytes = (tip.size() + 1) * sizeof(wchar_t);
        for (size_t at = 16; !tip.empty() && at + tipBytes <= std::min<size_t>(data.cbData, 1024); at += 2) {
            if (std::memcmp(bytes + at, tip.c_str(), tipBytes) == 0) {
                call.tip = tip_;
                break;
            }
        }
    }
    calls_.push_back(call);
}

// --- handles ---

namespace {
// Mirrors the system's record layout. Only `ownerPid` is read, but the other fields give each
// entry its size, so removing or resizing one would shift all entries after the first.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
};
using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
}  // namespace

// Fetches the handle table of the whole system and counts the entries owned by `pid`. -1 means the
// table could not be read, while 0 means no entry belongs to that process.
int HandleCount(DWORD pid) {
    static QueryFn query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<uint8_t> buffer(1 << 16);
    for (int tries = 0; tries < 12; ++tries) {
        ULONG needed = 0;
        const LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            ULONG count = 0;
            std::memcpy(&count, buffer.data(), sizeof count);
            // The count is followed by padding up to pointer size, so the entries begin at
            // sizeof(ULONG_PTR), not right after the four bytes.
            const auto* entries = reinterpret_cast<const HandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
            int n = 0;
            for (ULONG i = 0; i < count; ++i)
                if (entries[i].ownerPid == pid) ++n;
            return n;
        }
        if (static_cast<ULONG>(status) != 0xC0000004u) return -1;  // not a length mismatch
        // The table can grow between two calls, hence the spare 4096 bytes. If 200,000 bytes are
        // reported for the first 65,536-byte buffer, the next one has 204,096, the larger of that
        // and the doubled size.
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
    }
    return -1;
}

std::string PaintedScreenshot(HWND wnd, const std::string& name) {
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Gives the window 700 ms to finish drawing, with this thread's own messages still being
    // served, before the picture is taken.
    harness::PumpMessages(700);
    return harness::Screenshot(wnd, name);
}

SIZE WindowSize(HWND wnd) {
    // Zeroed first, so a window that no longer exists yields a size of 0 by 0.
    RECT r{};
    GetWindowRect(wnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace panel_test
