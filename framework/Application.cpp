#include "framework/Application.h"

#include <commctrl.h>

#include <objbase.h>
#include <shellapi.h>

namespace fx {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

int Application::Run() {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&icc);
    // The shell (ShellExecute, the tray) is used from this thread; it needs
    // COM initialised here for some files it starts.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    int code = kExitFailed;
    try {
        code = InitInstance();
    } catch (...) {
        code = kExitFailed;
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return code;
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

void ShellStart(const char* file, int showCommand) {
    ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, showCommand);
}

std::string ProgramFolder() {
    // A path that fills the buffer may have been cut: try again with a
    // larger one, up to the longest path the system has.
    for (DWORD size = MAX_PATH + 1; size <= 32768; size *= 2) {
        std::string path(size, '\0');
        const DWORD n = GetModuleFileNameA(nullptr, &path[0], size);
        if (n == 0) return {};
        if (n >= size - 1) continue;
        path.resize(n);
        const size_t slash = path.find_last_of("\\/");
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    return {};
}

}  // namespace fx
