// Loads the power call recorder (tools/win/power_recorder) into a running
// program for a test: copied from the test doubles' folder into the test's
// working folder, loaded there (LoadDllInto.h), its log read back from that
// folder (the program's current folder).
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "LoadDllInto.h"
#include "tools/win/power_recorder/PowerCallLog.h"

namespace harness {

class PowerCallRecorder {
public:
    static constexpr const char kDll[] = "PowerCallRecorder.dll";

    // Loads the recorder into `program`, which runs in `dir`, waiting up to
    // `ms`. True once the recorder has taken over both power calls.
    bool Attach(const WorkDir& dir, const ChildProcess& program, DWORD ms = 5000) {
        logPath_ = dir.file(powerrec::kLogFile);
        DeleteFileA(logPath_.c_str());  // left by a program recorded before
        if (!dir.CopyFromTestBin(kDll)) return false;
        if (!LoadDllInto(program.handle(), dir.file(kDll), ms)) return false;
        const std::vector<std::string> lines = Lines();
        return !lines.empty() && lines.front() == powerrec::kRecording;
    }

    // The power calls made since, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines = Lines();
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }

private:
    std::vector<std::string> Lines() const { return harness::ReadLines(logPath_); }

    std::string logPath_;
};

}  // namespace harness
