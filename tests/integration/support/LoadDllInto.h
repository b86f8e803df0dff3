// Loads a test double's DLL into a running program: a thread the test
// starts in the program runs LoadLibraryA on the DLL's path.
#pragma once
#include <windows.h>

#include <string>

namespace harness {

// LoadLibraryA run by a thread of `process`: kernel32 lies at the same
// address in every process, so this process's address of it holds there.
// True when that thread finished within `ms`.
inline bool LoadDllInto(HANDLE process, const std::string& path, DWORD ms) {
    void* remote = VirtualAllocEx(process, nullptr, path.size() + 1, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    if (!remote) return false;
    bool finished = false;
    if (WriteProcessMemory(process, remote, path.c_str(), path.size() + 1, nullptr)) {
        const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
        // The thread's exit code holds only part of a 64-bit module
        // handle; the DLL's own log tells that it loaded.
        if (HANDLE thread = CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr)) {
            finished = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
            CloseHandle(thread);
        }
    }
    // A thread that did not finish in time may still read the path.
    if (finished) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return finished;
}

}  // namespace harness
