// The power call recorder, a test double that is never shipped: loaded into
// a running program, it points that program's own imports of ExitWindowsEx
// and SetSystemPowerState at functions that log the request
// (PowerCallLog.h) and answer success without acting. A test so sees every
// power request the real program makes, and no machine goes down. These
// calls live in system DLLs that cannot be replaced beside the program,
// hence the import table.
#include <windows.h>

#include <array>
#include <cstdio>

#include "tools/win/import_redirect/ImportRedirect.h"
#include "tools/win/power_recorder/PowerCallLog.h"

namespace {

// Opened per line, so that a reader sees every line as soon as it is there.
void AppendLine(const char* line) {
    if (FILE* f = std::fopen(powerrec::kLogFile, "ab")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

BOOL WINAPI RecordExitWindowsEx(UINT flags, DWORD reason) {
    std::array<char, 80> line{};
    std::snprintf(line.data(), line.size(), "ExitWindowsEx flags=0x%08X reason=0x%08X",
                  static_cast<unsigned>(flags), static_cast<unsigned>(reason));
    AppendLine(line.data());
    return TRUE;
}

BOOL WINAPI RecordSetSystemPowerState(BOOL suspend, BOOL force) {
    std::array<char, 80> line{};
    std::snprintf(line.data(), line.size(), "SetSystemPowerState suspend=%d force=%d",
                  suspend ? 1 : 0, force ? 1 : 0);
    AppendLine(line.data());
    return TRUE;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    HMODULE program = GetModuleHandleA(nullptr);
    const int exits = testdouble::RedirectImport(program, "ExitWindowsEx",
                                     reinterpret_cast<ULONG_PTR>(&RecordExitWindowsEx));
    const int states = testdouble::RedirectImport(program, "SetSystemPowerState",
                                      reinterpret_cast<ULONG_PTR>(&RecordSetSystemPowerState));
    AppendLine(exits > 0 && states > 0 ? powerrec::kRecording : "not recording: import missing");
    return TRUE;
}
