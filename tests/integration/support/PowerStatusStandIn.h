// Loads the power status stand-in (tools/win/power_status_standin) into a
// running program for a test, and sets the AC line status it answers: the
// mains unplugged or back, in a machine that has none.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "LoadDllInto.h"
#include "tools/win/power_status_standin/PowerStatusFile.h"

namespace harness {

class PowerStatusStandIn {
public:
    static constexpr const char kDll[] = "PowerStatusStandIn.dll";
    static constexpr int kBattery = 0, kMains = 1, kUnknown = 255;

    // Answers `status` from now on; true once the stand-in has taken the
    // program's GetSystemPowerStatus over.
    bool Attach(const WorkDir& dir, const ChildProcess& program, int status, DWORD ms = 5000) {
        dir_ = &dir;
        DeleteFileA(dir.file(powerstatus::kLogFile).c_str());
        if (!Set(status) || !dir.CopyFromTestBin(kDll)) return false;
        if (!LoadDllInto(program.handle(), dir.file(kDll), ms)) return false;
        const std::vector<std::string> lines = ReadLines(dir.file(powerstatus::kLogFile));
        return !lines.empty() && lines.front() == powerstatus::kStandingIn;
    }

    // The status the next call answers, put in place in one step.
    bool Set(int status) const {
        const std::string file = dir_->file(powerstatus::kStatusFile);
        const std::string next = file + ".next";
        FILE* f = std::fopen(next.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fprintf(f, "%d\n", status) > 0;
        if (std::fclose(f) != 0 || !written) return false;
        return MoveFileExA(next.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }

private:
    const WorkDir* dir_ = nullptr;
};

}  // namespace harness
