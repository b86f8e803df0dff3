#include "common/PowerActions.h"

#include <windows.h>

#include <cstdio>

#include "framework/Handle.h"

namespace {
constexpr char kShutdownPrivilege[] = "SeShutdownPrivilege";

void ShowError(DWORD errorCode) {
    const std::string text = CPowerActions::ErrorText(errorCode);
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
}
}  // namespace

CPowerActions::CPowerActions() { SetShutdownPrivilege(true); }

CPowerActions::~CPowerActions() { SetShutdownPrivilege(false); }

std::string CPowerActions::ErrorText(uint32_t errorCode) {
    char text[64];
    std::snprintf(text, sizeof text, "The operation failed with error 0x%.8X.",
                  static_cast<unsigned>(errorCode));
    return text;
}

bool CPowerActions::SetShutdownPrivilege(bool on) {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &raw)) {
        ShowError(GetLastError());
        return false;
    }
    fx::UniqueHandle token(raw);

    TOKEN_PRIVILEGES privileges{};
    if (!LookupPrivilegeValueA(nullptr, kShutdownPrivilege, &privileges.Privileges[0].Luid)) {
        ShowError(GetLastError());
        return false;
    }
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = on ? SE_PRIVILEGE_ENABLED : 0;
    // A token without the privilege "succeeds" with ERROR_NOT_ALL_ASSIGNED.
    SetLastError(ERROR_SUCCESS);
    const BOOL adjusted =
        AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    const DWORD error = GetLastError();
    if (!adjusted || error != ERROR_SUCCESS) {
        ShowError(error);
        return false;
    }
    return true;
}

bool CPowerActions::ShutDown(bool force) {
    exitFlags_ = force ? (EWX_SHUTDOWN | EWX_FORCE) : EWX_SHUTDOWN;
    return ExitWindowsEx(exitFlags_, 0) == 1;
}

bool CPowerActions::Hibernate(bool force) { return SetSystemPowerState(FALSE, force) != FALSE; }

bool CPowerActions::StandBy(bool force) { return SetSystemPowerState(TRUE, force) != FALSE; }
