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
#include <cstring>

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

// Points every import of `name` by `module` at `replacement`; how many.
int RedirectImport(HMODULE module, const char* name, ULONG_PTR replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return 0;
    int redirected = 0;
    for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        // The bound table holds addresses only; the names are in the other.
        if (dll->OriginalFirstThunk == 0) continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
            DWORD was = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was))
                continue;
            slots->u1.Function = static_cast<decltype(slots->u1.Function)>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
            ++redirected;
        }
    }
    return redirected;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    HMODULE program = GetModuleHandleA(nullptr);
    const int exits = RedirectImport(program, "ExitWindowsEx",
                                     reinterpret_cast<ULONG_PTR>(&RecordExitWindowsEx));
    const int states = RedirectImport(program, "SetSystemPowerState",
                                      reinterpret_cast<ULONG_PTR>(&RecordSetSystemPowerState));
    AppendLine(exits > 0 && states > 0 ? powerrec::kRecording : "not recording: import missing");
    return TRUE;
}
