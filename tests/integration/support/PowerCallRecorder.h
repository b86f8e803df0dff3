// Loads the power call recorder (tools/win/power_recorder) into a running
// program for a test: copied from the test doubles' folder into the test's
// working folder, loaded there by a thread the test starts in the program,
// its log read back from that folder (the program's current folder).
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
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
        if (!LoadInto(program.handle(), dir.file(kDll), ms)) return false;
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
    // LoadLibraryA run by a thread of `process`: kernel32 lies at the same
    // address in every process, so this process's address of it holds there.
    // True when that thread finished within `ms`.
    static bool LoadInto(HANDLE process, const std::string& path, DWORD ms) {
        void* remote = VirtualAllocEx(process, nullptr, path.size() + 1, MEM_COMMIT | MEM_RESERVE,
                                      PAGE_READWRITE);
        if (!remote) return false;
        bool finished = false;
        if (WriteProcessMemory(process, remote, path.c_str(), path.size() + 1, nullptr)) {
            const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
                GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
            // The thread's exit code holds only part of a 64-bit module
            // handle; the recorder's first log line tells that it loaded.
            if (HANDLE thread = CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr)) {
                finished = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
                CloseHandle(thread);
            }
        }
        // A thread that did not finish in time may still read the path.
        if (finished) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        return finished;
    }

    std::vector<std::string> Lines() const { return harness::ReadLines(logPath_); }

    std::string logPath_;
};

}  // namespace harness
