// Runs the stand-in "TavWin" window (tools/win/panel_standin) for a test:
// copied from the test doubles' folder into the test's working folder,
// started there, its log read back from that folder.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "tools/win/panel_standin/StandInLog.h"

namespace harness {

class PanelStandIn {
public:
    // Copies PanelStandIn.exe into `dir`, starts it there and waits up to
    // `ms` for its "TavWin" window. False when any step fails.
    bool Start(const WorkDir& dir, DWORD ms = 10000) {
        logPath_ = dir.file(standin::kLogFile);
        const std::string exe = dir.file("PanelStandIn.exe");
        if (!CopyFileA((TestBinDir() + "\\PanelStandIn.exe").c_str(), exe.c_str(), FALSE))
            return false;
        if (!process_.Start(exe, dir.path(), SW_HIDE)) return false;
        HWND found = nullptr;
        WaitFor(
            [&] {
                found = FindWindowA(nullptr, "TavWin");
                return found && WindowProcess(found) == process_.pid();
            },
            ms);
        wnd_ = found;
        return wnd_ != nullptr && WindowProcess(wnd_) == process_.pid();
    }

    HWND hwnd() const { return wnd_; }
    ChildProcess& process() { return process_; }

    // Every line logged so far, in arrival order.
    std::vector<standin::LogEntry> Log() const {
        std::vector<standin::LogEntry> entries;
        if (FILE* f = std::fopen(logPath_.c_str(), "rb")) {
            char line[128];
            while (std::fgets(line, sizeof line, f)) {
                standin::LogEntry e;
                if (standin::ParseLogLine(line, e)) entries.push_back(e);
            }
            std::fclose(f);
        }
        return entries;
    }

    // Closes the window and waits up to `ms` for the process to end.
    bool Stop(DWORD ms = 5000) {
        if (wnd_ && IsWindow(wnd_)) PostMessageA(wnd_, WM_CLOSE, 0, 0);
        wnd_ = nullptr;
        return process_.WaitExit(ms);
    }

private:
    ChildProcess process_;
    HWND wnd_ = nullptr;
    std::string logPath_;
};

}  // namespace harness
