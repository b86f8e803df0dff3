// The suite's demo driver, used by scripts/run.sh:
//   SuiteDemo scenario     starts TavWin (with TavMsg) against the simulated
//                          controller, plays a short scenario of controller
//                          events, prints the commands the panel sends,
//                          saves screenshots and ends the panel through its
//                          tray menu
//   SuiteDemo exit-panel   ends a running TavWin through its tray menu
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "Harness.h"
#include "PanelSupport.h"
#include "SimulatedController.h"
#include "camera/res/resource.h"
#include "common/SuiteWindows.h"

namespace {

// Drives the panel through one scripted session and prints both directions of its talk with the
// simulated controller. RunScenario plugs in the controller, starts the panel, waits for
// synchronisation and then goes feature by feature, mostly sending a text, waiting for a window
// and taking a screenshot. Commands are printed from the simulator's thread and steps from the
// main thread, so both pass through Say and this mutex. A failed start or synchronisation ends the
// run with 1, while a feature window that does not appear only skips its own step. ExitPanel works
// separately, on a panel that is already running.
std::mutex g_output;

// The flush makes each line appear at once even when the output goes to a pipe or file, where
// stdio would otherwise hold it back.
void Say(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_output);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Travels through EnumWindows as the LPARAM: pid and cls are the question, found the answer. The
// callback writes found only on a match, so it must start as null.
struct WindowSearch {
    DWORD pid;
    const char* cls;
    HWND found;
};

BOOL CALLBACK FindByClass(HWND w, LPARAM l) {
    auto* s = reinterpret_cast<WindowSearch*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    // The process is compared as well as the class because popup menus of all programs share the
    // class "#32768".
    if (owner == s->pid && std::strcmp(cls, s->cls) == 0 && IsWindowVisible(w)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindFullScreen(HWND w, LPARAM l) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    RECT r;
    // "#32770" is the system's dialog class. Only the size is compared, not the position: on a
    // 1024 x 768 screen the dialog must measure exactly 1024 x 768.
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w) && GetWindowRect(w, &r) &&
        r.right - r.left == GetSystemMetrics(SM_CXSCREEN) &&
        r.bottom - r.top == GetSystemMetrics(SM_CYSCREEN)) {
        *reinterpret_cast<HWND*>(l) = w;
        return FALSE;
    }
    return TRUE;
}

// The calibration screen: a dialog covering the whole screen.
HWND FindFullScreenDialog() {
    HWND found = nullptr;
    EnumWindows(FindFullScreen, reinterpret_cast<LPARAM>(&found));
    return found;
}

// "Exit" from the tray menu of the running panel: right click on the icon,
// then Down three times (Show, Cancel, Exit) and Enter.
bool ExitPanel(DWORD ms) {
    HWND panel = FindWindowA(nullptr, suite::kTitlePanel);
    // No panel to end counts as success.
    if (!panel) return true;
    DWORD pid = 0;
    GetWindowThreadProcessId(panel, &pid);
    // Opened before the exit is requested: the handle keeps referring to this process, so the wait
    // below works even if the panel ends early. SYNCHRONIZE is all that waiting needs.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // Posted rather than sent, because a popup menu runs its own message loop until it is
    // dismissed, and a sent message could block this thread before it posts the keys.
    PostMessageA(panel, WM_TRAY_NOTIFY, 128, WM_RBUTTONDOWN);
    WindowSearch menu{pid, "#32768", nullptr};
    harness::WaitFor(
        [&] {
            EnumWindows(FindByClass, reinterpret_cast<LPARAM>(&menu));
            return menu.found != nullptr;
        },
        5000);
    if (menu.found) {
        for (int i = 0; i < 3; ++i) {
            PostMessageA(menu.found, WM_KEYDOWN, VK_DOWN, 0);
            // 0xC0000000 sets bits 30 and 31 of lParam, key was down and is being released, as a
            // genuine WM_KEYUP carries them.
            PostMessageA(menu.found, WM_KEYUP, VK_DOWN, 0xC0000000);
        }
        PostMessageA(menu.found, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(menu.found, WM_KEYUP, VK_RETURN, 0xC0000000);
    }
    // Stays false when the process could not be opened, since the end cannot be observed then. If
    // no menu appeared, the wait still runs for up to ms.
    bool ended = false;
    if (process) {
        ended = WaitForSingleObject(process, ms) == WAIT_OBJECT_0;
        CloseHandle(process);
    }
    return ended;
}

// A null window is skipped, so callers need not check the handle first.
void Shot(HWND wnd, const char* name) {
    if (!wnd) return;
    harness::PumpMessages(300);
    const std::string path = harness::Screenshot(wnd, name);
    if (!path.empty()) Say("   screenshot " + path);
}

void Send(sim::SimulatedController& controller, const char* text, const char* what) {
    // Printed before sending, so the line stands ahead of the replies that the observer prints
    // from its own thread.
    Say(std::string("-> ") + text + "  (" + what + ")");
    controller.SendText(text);
}

int RunScenario() {
    // Declared before the folder and the panel and therefore destroyed after them: the pipes
    // outlast the panel object on every return path.
    sim::SimulatedController controller;
    // Installed before Plug so that the first commands of the synchronisation are printed too.
    // Other kinds of event are ignored.
    controller.SetObserver([](const sim::SimEvent& e) {
        if (e.kind == sim::SimEvent::Kind::Command) Say("<- " + e.command.Text());
    });
    // The pipes must exist before the panel starts: the interfaces are listed either way, but
    // opening one fails while nobody serves it.
    if (!controller.Plug()) {
        Say("demo: the simulated controller could not serve its pipes");
        return 1;
    }
    panel_test::PanelFolder folder;
    // The real companions instead of the recording stand-ins.
    for (const char* exe : {suite::kFileBattery, suite::kFileCalibration, suite::kFileTimer})
        folder.dir().CopyFromBin(exe);
    // The camera program with the stand-in camera.
    folder.dir().CopyFromBin(suite::kFileCamera);
    // Goes beside the camera program because the DLL search begins in the program's own folder.
    folder.dir().CopyFromTestBin("avicap32.dll");
    panel_test::Panel panel(folder);
    Say("demo: starting TavWin (and TavMsg) against the simulated controller");
    if (!panel.Start()) {
        Say("demo: TavWin did not start");
        return 1;
    }
    // WaitForCommand returns an index, so 0 is a hit and only a negative value means timeout. It
    // searches from the first record, so an E9 that has already arrived is found as well.
    if (!controller.WaitForSyncRequest(10000) || controller.WaitForCommand("E9", 5000) < 0) {
        Say("demo: the panel did not synchronise");
        return 1;
    }
    Sleep(1200);  // the full state push follows half a second later
    Say("demo: synchronised; link label \"" + panel.ItemText(1000) + "\", product \"" +
        panel.ItemText(1051) + "\"");

    Send(controller, "@SK(66)", "key B: show the panel");
    harness::WaitFor([&] { return panel.Visible(); }, 3000);
    Shot(panel.wnd(), "demo_panel");

    Send(controller, "@LB(100)", "the controller reports a brightness level");
    Sleep(600);
    // Captures the whole desktop, as no handle of the brightness display is looked up here.
    Shot(GetDesktopWindow(), "demo_brightness_display");

    Send(controller, "@SK(33)", "Fn key: wireless LAN toggle");
    Sleep(600);
    Shot(GetDesktopWindow(), "demo_lan_display");
    Send(controller, "@SK(33)", "Fn key: wireless LAN toggle back");
    Sleep(400);

    Send(controller, "@SK(52)", "Fn key: battery meter");
    if (HWND battery = harness::WaitForWindow(suite::kTitleBattery, 5000)) {
        Shot(battery, "demo_battery");
        // The same key opens and closes the meter, so it is sent again only when the window was
        // seen; otherwise it could open the meter instead of closing it.
        Send(controller, "@SK(52)", "Fn key again: battery meter closes");
        harness::WaitForNoWindow(suite::kTitleBattery, 5000);
    }

    Say("demo: the camera program (stand-in camera); a snapshot with the flash");
    harness::ChildProcess camera;
    HWND cam = nullptr;
    if (camera.Start(folder.file(suite::kFileCamera), folder.dir().path()) &&
        harness::WaitFor(
            [&] {
                cam = FindWindowA(nullptr, suite::kTitleCamera);
                // Waits for the snapshot button as well as the window, since the button's handle
                // goes into the message posted below.
                return cam && IsWindowVisible(cam) && GetDlgItem(cam, IDC_SNAPSHOT);
            },
            10000)) {
        Shot(GetDesktopWindow(), "demo_camera_preview");
        // Each message has the form of a button click: identifier and BN_CLICKED in wParam,
        // control handle in lParam. Posted messages keep their order, so the flash click is
        // handled before the snapshot.
        for (int button : {IDC_CAMERA_FLASH, IDC_SNAPSHOT})
            PostMessageA(cam, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(cam, button)));
        // Full brightness for the flash, then the panel's level back.
        const int full = controller.WaitForCommand("E1 brightness FF", 3000);
        // The search starts one past the flash command because "E1" also matches "E1 brightness
        // FF": with that command at index 7 it begins at 8 and finds the next brightness command.
        if (full >= 0) controller.WaitForCommand("E1", 3000, static_cast<size_t>(full) + 1);
        Sleep(300);
        Shot(GetDesktopWindow(), "demo_camera_still");
        Say("demo: the camera program closes as the panel closes it (WM_CLOSE)");
        PostMessageA(cam, WM_CLOSE, 0, 0);
        camera.WaitExit(5000);
    }

    Send(controller, "@SK(53)", "Fn key: timer");
    if (HWND timer = harness::WaitForWindow(suite::kTitleTimer, 5000)) {
        Sleep(1200);  // the clock and the stopwatch show their first second
        Shot(timer, "demo_timer");
        Send(controller, "@SK(53)", "Fn key again: the timer closes and keeps its state");
        harness::WaitForNoWindow(suite::kTitleTimer, 5000);
    }

    // TavFn: the key map, slot Fn+Z set to a program, then the key runs it.
    folder.dir().CopyFromBin(suite::kFileFnKeys);
    Send(controller, "@SK(70)", "Fn key: the Fn key map");
    if (HWND fnKeys = harness::WaitForWindow(suite::kTitleFnKeys, 5000)) {
        Shot(fnKeys, "demo_fnkeys");
        // Posted, so this thread is free to look for the dialog that the click opens.
        PostMessageA(fnKeys, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
        if (HWND setting = harness::WaitForWindow("User Program Setting", 5000)) {
            const std::string program = folder.file("user1.exe");
            // WM_SETTEXT has to be sent: the system carries the string into the other process and
            // the call returns once it has been handled, whereas a posted message could not carry
            // the pointer.
            SendMessageA(GetDlgItem(setting, 1002), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(program.c_str()));
            SendMessageA(GetDlgItem(setting, 1003), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("user1.exe"));
            SendMessageA(GetDlgItem(setting, 1006), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("user1"));
            Shot(setting, "demo_fnkeys_setting");
            Say("demo: Fn+Z set to " + program);
            PostMessageA(setting, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            harness::WaitForNoWindow("User Program Setting", 5000);
        }
        Send(controller, "@SK(81)", "Fn+Z: the user program");
        if (folder.WaitForStarted("user1.exe|", 5000)) Say("demo: user1.exe started");
        Send(controller, "@SK(70)", "Fn key again: the key map closes");
        harness::WaitForNoWindow(suite::kTitleFnKeys, 5000);
    }

    Send(controller, "@TC(1)", "the controller asks for a touch-screen calibration");
    HWND calibration = nullptr;
    // The assignment inside the condition keeps the handle of the successful poll; after a timeout
    // it is null and the step is skipped.
    harness::WaitFor([&] { return (calibration = FindFullScreenDialog()) != nullptr; }, 5000);
    if (calibration) {
        Sleep(500);
        Shot(calibration, "demo_calibration");
        PostMessageA(calibration, WM_KEYDOWN, VK_ESCAPE, 0);
    }

    Send(controller, "@SK(66)", "key B: hide the panel");
    Sleep(500);

    if (HWND relay = harness::WaitForWindow(suite::kTitleRelay, 3000)) {
        harness::RecordingWindow requester("WAN requester");
        Say("-> 2024 to \"RudWin\" from a WAN requester (switch the WAN module on)");
        // The requester's window handle travels in wParam, giving the relay an address to answer
        // to.
        SendMessageA(relay, WM_WAN_ON, reinterpret_cast<WPARAM>(requester.hwnd()), 0);
        // The requester window belongs to this thread, so replies posted to it are delivered only
        // while messages are pumped; this must come before received() is read.
        harness::PumpMessages(200);
        for (const auto& r : requester.received())
            Say("<- requester got " + std::to_string(r.message));
        controller.WaitForCommand("E4", 2000);
        Sleep(300);
    }

    Say("demo: tray menu Exit");
    const DWORD code = panel.ExitFromTray();
    // The cast shows the code as signed: 0xFFFFFFFF prints as -1.
    Say("demo: TavWin ended with exit code " + std::to_string(static_cast<long>(code)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without an argument the mode is empty, matches neither name and ends in the usage text with
    // exit code 2.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "scenario") return RunScenario();
    if (mode == "exit-panel") return ExitPanel(15000) ? 0 : 1;
    std::fprintf(stderr, "usage: SuiteDemo scenario | exit-panel\n");
    return 2;
}
