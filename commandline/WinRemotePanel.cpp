#include "commandline/WinRemotePanel.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <array>
#include <cstdio>

#include "commandline/PanelStatus.h"
#include "common/SuiteWindows.h"
#include "framework/Application.h"
#include "framework/Handle.h"
#include "panel/controls/sysinfo/WinSystemFacts.h"
#include "panel/res/resource.h"

namespace ctl {

namespace {
// Control texts TavCtl reads are a port name, a percent or a short version;
// anything longer is cut here.
constexpr size_t kTextBufferSize = 64;
}  // namespace

// Another window may carry the title too, the panel's own message box
// among them: the first one with every control TavCtl uses is the panel.
// Without one, the first window of that title is kept, so that the caller
// can tell that it is not the panel.
bool WinRemotePanel::Find() {
    HWND first = nullptr;
    for (HWND wnd = FindWindowExA(nullptr, nullptr, nullptr, suite::kTitlePanel); wnd != nullptr;
         wnd = FindWindowExA(nullptr, wnd, nullptr, suite::kTitlePanel)) {
        if (!first) first = wnd;
        panel_ = wnd;
        bool complete = true;
        for (size_t i = 0; i < kPanelControlCount && complete; ++i) complete = HasControl(kPanelControls[i]);
        if (complete) return true;
    }
    panel_ = first;
    return panel_ != nullptr;
}

bool WinRemotePanel::StillThere() const { return panel_ != nullptr && IsWindow(panel_); }

bool WinRemotePanel::HasControl(int id) const { return Control(id) != nullptr; }

bool WinRemotePanel::Enabled(int id) const {
    HWND control = Control(id);
    return control != nullptr && IsWindowEnabled(control);
}

// The control's own style: IsWindowVisible also asks its parent, and the
// panel's window is hidden most of the time.
bool WinRemotePanel::Visible(int id) const {
    HWND control = Control(id);
    return control != nullptr && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool WinRemotePanel::WindowVisible() const { return panel_ != nullptr && IsWindowVisible(panel_); }

bool WinRemotePanel::WindowMinimised() const { return panel_ != nullptr && IsIconic(panel_); }

std::optional<LRESULT> WinRemotePanel::Ask(HWND target, UINT message, WPARAM w, LPARAM l) const {
    return fx::SendForAnswer(target, message, w, l, kAnswerTimeLimitMs);
}

std::optional<LRESULT> WinRemotePanel::AskControl(int id, UINT message, WPARAM w, LPARAM l) const {
    HWND control = Control(id);
    if (!control) return std::nullopt;
    return Ask(control, message, w, l);
}

std::optional<bool> WinRemotePanel::Checked(int id) {
    const std::optional<LRESULT> state = AskControl(id, BM_GETCHECK);
    if (!state) return std::nullopt;
    return *state == BST_CHECKED;
}

std::optional<int> WinRemotePanel::ListSelection(int id) {
    const std::optional<LRESULT> selected = AskControl(id, CB_GETCURSEL);
    if (!selected) return std::nullopt;
    return static_cast<int>(*selected);
}

std::optional<int> WinRemotePanel::SliderPosition(int id) {
    const std::optional<LRESULT> position = AskControl(id, TBM_GETPOS);
    if (!position) return std::nullopt;
    return static_cast<int>(*position);
}

// WM_GETTEXT is carried across processes by the system into this buffer,
// which it never overfills; the answer's length is still checked.
std::optional<std::string> WinRemotePanel::Text(int id) {
    std::array<char, kTextBufferSize> text{};
    const std::optional<LRESULT> length =
        AskControl(id, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!length) return std::nullopt;
    const size_t copied = *length < 0 ? 0 : static_cast<size_t>(*length);
    text.back() = '\0';
    return std::string(text.data(), copied < text.size() - 1 ? copied : text.size() - 1);
}

// The notification a button sends its dialog when it is clicked. Asking the
// button itself to click (BM_CLICK) fails on Windows while its dialog is
// not the active window, and the panel normally sits hidden in the tray.
bool WinRemotePanel::Click(int id) {
    HWND button = Control(id);
    if (!button) return false;
    return Ask(panel_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)).has_value();
}

// As a person's choice: the entry is selected, then the list tells its
// dialog that the selection was accepted.
bool WinRemotePanel::Choose(int id, int index) {
    HWND list = Control(id);
    if (!list) return false;
    if (!Ask(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0)) return false;
    return Ask(panel_, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(list)).has_value();
}

// As the end of a drag: the thumb at its place, then the scroll notices a
// trackbar sends its dialog when the thumb is let go. The panel settles the
// new position as it does after a drag.
bool WinRemotePanel::MoveSlider(int id, int position) {
    HWND slider = Control(id);
    if (!slider) return false;
    if (!Ask(slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(position))) return false;
    const LPARAM from = reinterpret_cast<LPARAM>(slider);
    return Ask(panel_, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), from) &&
           Ask(panel_, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), from);
}

// The notification-area icon's callback, as the shell sends it for a left
// click: the icon's id and the mouse message.
bool WinRemotePanel::ClickTrayIcon() {
    return Ask(panel_, WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDOWN).has_value();
}

// The program file of the panel's process: its first module in a module
// snapshot (kernel32's tool help, which Windows XP has).
std::string WinRemotePanel::ProgramVersion() {
    DWORD pid = 0;
    if (!panel_ || !GetWindowThreadProcessId(panel_, &pid) || pid == 0) return {};
    fx::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
    if (!snapshot) return {};
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    if (!Module32First(snapshot.get(), &module)) return {};
    module.szExePath[sizeof module.szExePath - 1] = '\0';
    return FileVersionText(module.szExePath);
}

std::string FileVersionText(const char* path) {
    sysinfo::WinSystemFacts facts;
    const std::optional<sysinfo::FileVersion> version = facts.ReadFileVersion(path);
    if (!version) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>((*version)[0]),
                  static_cast<unsigned>((*version)[1]), static_cast<unsigned>((*version)[2]),
                  static_cast<unsigned>((*version)[3]));
    return text;
}

namespace {

struct DialogSearch {
    HWND panel;
    DWORD pid;
    HWND found;
};

// A shown dialog box of the panel's process other than the panel, with an
// OK or Yes button: a message box, or a dialog that waits for one. (The
// on-screen display, also a dialog of the panel, has neither.)
BOOL CALLBACK FindPanelDialog(HWND wnd, LPARAM l) {
    DialogSearch& search = *reinterpret_cast<DialogSearch*>(l);
    if (wnd == search.panel || !IsWindowVisible(wnd)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != search.pid) return TRUE;
    char className[16] = {};
    GetClassNameA(wnd, className, sizeof className);
    if (lstrcmpA(className, "#32770") != 0) return TRUE;
    if (!GetDlgItem(wnd, IDOK) && !GetDlgItem(wnd, IDYES)) return TRUE;
    search.found = wnd;
    return FALSE;
}

BOOL CALLBACK AppendStaticText(HWND wnd, LPARAM l) {
    char className[16] = {};
    GetClassNameA(wnd, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    std::array<char, 256> text{};
    // A static control's text is kept with its window: read without a
    // message, so a busy panel cannot hold this.
    GetWindowTextA(wnd, text.data(), static_cast<int>(text.size()));
    std::string& all = *reinterpret_cast<std::string*>(l);
    if (text[0] != '\0') all += (all.empty() ? "" : " ") + std::string(text.data());
    return TRUE;
}

}  // namespace

std::optional<std::string> WinRemotePanel::OpenDialogText() const {
    DialogSearch search{panel_, 0, nullptr};
    if (!panel_ || !GetWindowThreadProcessId(panel_, &search.pid)) return std::nullopt;
    EnumWindows(FindPanelDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return std::nullopt;
    std::string text;
    EnumChildWindows(search.found, AppendStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

unsigned WinClock::NowMs() { return GetTickCount(); }

void WinClock::Sleep(unsigned ms) { ::Sleep(ms); }

}  // namespace ctl
