// The power status stand-in, a test double that is never shipped: loaded
// into a running program, it points that program's own import of
// GetSystemPowerStatus at a function that answers the AC line status a test
// wrote (PowerStatusFile.h), read again at every call. A test so unplugs and
// replugs the mains of a machine that has none.
#include <windows.h>

#include <cstdio>

#include "tools/win/import_redirect/ImportRedirect.h"
#include "tools/win/power_status_standin/PowerStatusFile.h"

namespace {

// The AC line status the test wrote, or -1 when there is none.
int WrittenStatus() {
    int status = -1;
    if (FILE* f = std::fopen(powerstatus::kStatusFile, "rb")) {
        if (std::fscanf(f, "%d", &status) != 1) status = -1;
        std::fclose(f);
    }
    return status;
}

BOOL WINAPI StandInGetSystemPowerStatus(LPSYSTEM_POWER_STATUS status) {
    if (!status) return FALSE;
    const int written = WrittenStatus();
    if (written < 0) return GetSystemPowerStatus(status);
    *status = SYSTEM_POWER_STATUS{};
    status->ACLineStatus = static_cast<BYTE>(written);
    status->BatteryFlag = written == 0 ? 1 : 8;  // high; charging
    status->BatteryLifePercent = 80;
    status->BatteryLifeTime = static_cast<DWORD>(-1);
    status->BatteryFullLifeTime = static_cast<DWORD>(-1);
    return TRUE;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const int redirected = testdouble::RedirectImport(
        GetModuleHandleA(nullptr), "GetSystemPowerStatus",
        reinterpret_cast<ULONG_PTR>(&StandInGetSystemPowerStatus));
    if (FILE* f = std::fopen(powerstatus::kLogFile, "ab")) {
        std::fprintf(f, "%s\n", redirected > 0 ? powerstatus::kStandingIn : "not standing in: import missing");
        std::fclose(f);
    }
    return TRUE;
}
