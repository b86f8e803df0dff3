#include "framework/Application.h"

#include <commctrl.h>

#include <shellapi.h>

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
        return kExitFailed;
    }
}

int Application::ModalExitCode(Dialog& dialog) {
    const INT_PTR result = dialog.DoModal();
    return dialog.EndedByQuit() ? static_cast<int>(result) : kExitNormal;
}

namespace {

// Only the name matters; the mapping holds one word.
constexpr DWORD kMarkBytes = 4;

}  // namespace

NamedMappingGuard::NamedMappingGuard(const char* name) {
    mapping_.reset(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, kMarkBytes, name));
    alreadyRunning_ = mapping_.valid() && GetLastError() == ERROR_ALREADY_EXISTS;
}

HWND FindTopWindow(const char* title) { return FindWindowA(nullptr, title); }

void ShellStart(const char* file, int showCommand) {
    ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, showCommand);
}

}  // namespace fx
