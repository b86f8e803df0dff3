// Holds the shutdown privilege the way the panel and the timer program do,
// and tells in its exit code what the process token said: 0x100, plus 1 when
// the privilege was enabled while the holder lived, plus 2 when it was
// still enabled after the holder was gone.
#include <windows.h>

#include "common/PowerActions.h"

namespace {
bool ShutdownPrivilegeEnabled() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    LUID luid{};
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid);
    PRIVILEGE_SET set{};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    set.Privilege[0].Luid = luid;
    BOOL enabled = FALSE;
    const BOOL ok = PrivilegeCheck(token, &set, &enabled);
    CloseHandle(token);
    return ok && enabled;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int code = 0x100;
    {
        CPowerActions holder;
        if (ShutdownPrivilegeEnabled()) code |= 1;
    }
    if (ShutdownPrivilegeEnabled()) code |= 2;
    return code;
}
