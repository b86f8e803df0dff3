// Benchmarks of the panel against the simulated controller, printing figures
// (never pass/fail on time):
//   PanelBench link          outbound throughput and report spacing while the
//                            transmit ring is never empty; delay from an input
//                            report to its dispatched action
//   PanelBench osd           delay from a controller report to the on-screen
//                            display being visible; brightness commands sent
//                            while the slider is dragged for five seconds
//   PanelBench idle SECONDS  the panel, synchronised and idle, beside the
//                            minimal dialog: prints both process ids, then
//                            "READY", waits, prints "DONE" (scripts/bench.sh
//                            measures CPU time and memory from the Linux side)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Harness.h"
#include "PanelSupport.h"
#include "SimulatedController.h"
#include "common/SuiteWindows.h"

namespace {

double NowMs() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * (v.size() - 1) + 0.5));
    return v[i];
}

void PrintDistribution(const char* name, const std::vector<double>& v, const char* floorNote) {
    if (v.empty()) {
        std::printf("%-34s no samples\n", name);
        return;
    }
    std::printf("%-34s n=%zu min=%.1f median=%.1f p99=%.1f max=%.1f ms  (%s)\n", name, v.size(),
                Percentile(v, 0), Percentile(v, 50), Percentile(v, 99), Percentile(v, 100),
                floorNote);
}

struct Session {
    sim::SimulatedController controller;
    panel_test::PanelFolder folder;
    panel_test::Panel panel{folder};

    bool Start() {
        if (!controller.Plug()) return Fail("the simulated controller could not serve its pipes");
        if (!panel.Start()) return Fail("TavWin did not start");
        if (!controller.WaitForSyncRequest(10000)) return Fail("no sync request");
        // Synchronised once the state push arrives; the full push follows 500 ms later.
        if (controller.WaitForCommand("E9", 5000) < 0) return Fail("no state push");
        Sleep(1500);
        return true;
    }
    static bool Fail(const char* why) {
        std::printf("bench: %s\n", why);
        return false;
    }
};

// A pass-through command through the panel's command message: 0xE2 with a
// six-digit argument, seven bytes on the wire.
LRESULT SendPassThrough(HWND panel, int value) {
    const LPARAM code = (0xE2 << 16) | ((value & 0xFF) << 8) | 6;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(panel, WM_PANEL_COMMAND, 0, code, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
}

int RunLink() {
    Session s;
    if (!s.Start()) return 1;
    HWND panel = s.panel.wnd();

    // Outbound: 500 commands of 7 bytes queued at once keep the transmit
    // ring busy for about 17 seconds at the paced rate.
    s.controller.ClearRecords();
    const int commands = 500;
    for (int i = 0; i < commands; ++i) SendPassThrough(panel, i);
    const size_t bytes = static_cast<size_t>(commands) * 7;
    if (!s.controller.WaitForBytes(bytes, 60000)) std::printf("bench: not every byte arrived\n");
    const std::vector<sim::OutputReport> reports = s.controller.Reports();
    std::vector<double> spacing;
    size_t payload = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        for (size_t b = 1; b < reports[i].bytes.size(); ++b) payload += reports[i].bytes[b] != 0;
        if (i > 0) spacing.push_back(reports[i].ms - reports[i - 1].ms);
    }
    if (reports.size() > 1) {
        size_t firstPayload = 0;
        for (size_t b = 1; b < reports[0].bytes.size(); ++b) firstPayload += reports[0].bytes[b] != 0;
        const double seconds = (reports.back().ms - reports.front().ms) / 1000.0;
        std::printf("%-34s %.1f B/s over %zu reports, %zu bytes  (limit 200 B/s)\n",
                    "outbound throughput", static_cast<double>(payload - firstPayload) / seconds,
                    reports.size(), payload);
    }
    PrintDistribution("report spacing", spacing, "floor 40 ms");

    // Inbound: "@SK(66)" shows or hides the panel; time from the report
    // leaving the simulator to the visibility change, at random phases of
    // the parse timer.
    std::mt19937 random(12345);
    std::vector<double> delays;
    for (int i = 0; i < 40; ++i) {
        const bool before = IsWindowVisible(panel) != FALSE;
        const double t0 = NowMs();
        s.controller.SendText("@SK(66)");
        bool changed = false;
        while (NowMs() - t0 < 3000) {
            if ((IsWindowVisible(panel) != FALSE) != before) {
                changed = true;
                break;
            }
            Sleep(1);
        }
        if (changed) delays.push_back(NowMs() - t0);
        Sleep(50 + random() % 150);
    }
    PrintDistribution("input report -> action (key 66)", delays, "floor: 100 ms parse timer");
    return 0;
}

// The display window: a visible dialog of the panel's process that is not
// the main dialog.
HWND FindOsd(DWORD pid, HWND mainDialog) {
    return harness::FindProcessWindow(pid, [&](HWND w) {
        return w != mainDialog && IsWindowVisible(w) && harness::IsDialogBox(w);
    });
}

int RunOsd() {
    Session s;
    if (!s.Start()) return 1;
    HWND panel = s.panel.wnd();
    const DWORD pid = s.panel.pid();

    std::mt19937 random(777);
    std::vector<double> delays;
    for (int i = 0; i < 15; ++i) {
        harness::WaitFor([&] { return FindOsd(pid, panel) == nullptr; }, 5000);
        Sleep(random() % 120);
        char text[32];
        std::snprintf(text, sizeof text, "@LB(%d)", 20 + 8 * i);
        const double t0 = NowMs();
        s.controller.SendText(text);
        bool shown = false;
        while (NowMs() - t0 < 3000) {
            if (FindOsd(pid, panel)) {
                shown = true;
                break;
            }
            Sleep(1);
        }
        if (shown) delays.push_back(NowMs() - t0);
    }
    PrintDistribution("report -> display visible (@LB)", delays, "floor: 100 ms parse timer");

    // Drag: the slider moves every 20 ms for five seconds; every move
    // repaints the slider, as a drag does.
    s.panel.TrayClick(WM_LBUTTONDOWN);  // show the panel so the slider paints
    harness::WaitFor([&] { return IsWindowVisible(panel) != FALSE; }, 3000);
    HWND slider = GetDlgItem(panel, 1010);
    Sleep(500);
    s.controller.ClearRecords();
    const double t0 = NowMs();
    int position = 0, step = 3;
    while (NowMs() - t0 < 5000) {
        position += step;
        if (position >= 100 || position <= 0) step = -step;
        SendMessageTimeoutA(slider, TBM_SETPOS, TRUE, position, SMTO_ABORTIFHUNG, 1000, nullptr);
        Sleep(20);
    }
    Sleep(600);
    int brightness = 0;
    for (const std::string& c : s.controller.CommandTexts())
        brightness += c.rfind("E1", 0) == 0;
    std::printf("%-34s %d commands in 5 s  (limit: one per 200 ms = 25, +1 after release)\n",
                "brightness while dragging", brightness);
    return 0;
}

int RunIdle(int seconds) {
    harness::WorkDir minimalDir;
    harness::ChildProcess minimal;
    if (!minimalDir.CopyFromTestBin("MinimalDialog.exe") ||
        !minimal.Start(minimalDir.file("MinimalDialog.exe"), minimalDir.path())) {
        std::printf("bench: MinimalDialog did not start\n");
        return 1;
    }
    Session s;
    if (!s.Start()) return 1;
    // The folders name the processes for the Linux side (their command
    // lines hold the full path).
    auto leaf = [](const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); };
    std::printf("panel-folder %s\nminimal-folder %s\nREADY\n", leaf(s.folder.dir().path()).c_str(),
                leaf(minimalDir.path()).c_str());
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    std::printf("DONE\n");
    std::fflush(stdout);
    Sleep(5000);  // the measuring side reads the processes' figures now
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "link") return RunLink();
    if (mode == "osd") return RunOsd();
    if (mode == "idle") return RunIdle(argc > 2 ? std::max(1, std::atoi(argv[2])) : 60);
    std::fprintf(stderr, "usage: PanelBench link | osd | idle SECONDS\n");
    return 2;
}
