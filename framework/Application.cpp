#include "framework/Application.h"

#include <commctrl.h>

#include <shellapi.h>

#include "common/SuiteWindows.h"

namespace fx {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

int Application::Run() {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&icc);
    try {
        return InitInstance();
    } catch (...) {
        return 3;
    }
}

int Application::RunMessageLoop(HWND mainDialog) {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return 2;
        if (mainDialog && IsWindow(mainDialog) && IsDialogMessageA(mainDialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

NamedMappingGuard::NamedMappingGuard(const char* name) {
    mapping_.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 4, name));
    alreadyRunning_ = mapping_.valid() && GetLastError() == ERROR_ALREADY_EXISTS;
}

HWND FindTopWindow(const char* title) { return FindWindowA(nullptr, title); }

bool CompanionMayStart(const char* ownTitle) {
    return FindTopWindow(ownTitle) == nullptr && FindTopWindow(suite::kTitlePanel) != nullptr;
}

void ShellStart(const char* file, int showCommand) {
    ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, showCommand);
}

}  // namespace fx
