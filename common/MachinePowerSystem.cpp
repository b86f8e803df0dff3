// The machine's own power calls: the process token's shutdown privilege,
// ExitWindowsEx and SetSystemPowerState.
#include <windows.h>

#include "common/PowerActions.h"
#include "framework/Handle.h"

static_assert(CPowerActions::kExitShutdown == EWX_SHUTDOWN, "exit flag");
static_assert(CPowerActions::kExitForce == EWX_FORCE, "exit flag");

namespace {

constexpr char kShutdownPrivilege[] = "SeShutdownPrivilege";

class WindowsPowerSystem : public PowerSystem {
public:
    bool SwitchShutdownPrivilege(bool on, uint32_t& error) override {
        HANDLE raw = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &raw)) {
            error = GetLastError();
            return false;
        }
        fx::UniqueHandle token(raw);

        TOKEN_PRIVILEGES privileges{};
        if (!LookupPrivilegeValueA(nullptr, kShutdownPrivilege, &privileges.Privileges[0].Luid)) {
            error = GetLastError();
            return false;
        }
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = on ? SE_PRIVILEGE_ENABLED : 0;
        // A token without the privilege "succeeds" with ERROR_NOT_ALL_ASSIGNED.
        SetLastError(ERROR_SUCCESS);
        const BOOL adjusted = AdjustTokenPrivileges(token.get(), FALSE, &privileges,
                                                    sizeof privileges, nullptr, nullptr);
        error = GetLastError();
        return adjusted && error == ERROR_SUCCESS;
    }

    void ShowError(const std::string& text) override {
        MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
    }

    int EndSession(uint32_t flags, uint32_t reason) override {
        return ExitWindowsEx(flags, reason);
    }

    bool SetSystemPowerState(bool suspend, bool force) override {
        return ::SetSystemPowerState(suspend ? TRUE : FALSE, force ? TRUE : FALSE) != FALSE;
    }
};

}  // namespace

PowerSystem& MachinePowerSystem() {
    static WindowsPowerSystem system;
    return system;
}

CPowerActions::CPowerActions() : CPowerActions(MachinePowerSystem()) {}
