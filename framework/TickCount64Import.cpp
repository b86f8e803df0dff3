// GetTickCount64 for programs that must load on Windows XP, which lacks it.
// The posix-thread runtime (winpthreads) calls it through its import
// pointer; defining that pointer here, in an object linked into every
// program, keeps the import out of the executable. The call uses the
// system's own function where it exists and otherwise extends GetTickCount.
// The program's own code reads the same count through fx::TickCount64.
#include <windows.h>

#include "framework/TickCount64.h"
#include "framework/TickExtender.h"

namespace {

using TickCount64Fn = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI SystemOrExtendedTickCount() {
    static const TickCount64Fn system = reinterpret_cast<TickCount64Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    if (system != nullptr) return system();
    static fx::TickExtender extender;
    return extender.Extend(GetTickCount());
}

}  // namespace

uint64_t fx::TickCount64() { return SystemOrExtendedTickCount(); }

#if defined(__i386__)
#define TAV_TICKCOUNT64_IMPORT "__imp__GetTickCount64@0"
#else
#define TAV_TICKCOUNT64_IMPORT "__imp_GetTickCount64"
#endif
extern "C" {
extern const TickCount64Fn tavGetTickCount64Import __asm__(TAV_TICKCOUNT64_IMPORT);
const TickCount64Fn tavGetTickCount64Import = &SystemOrExtendedTickCount;
}
