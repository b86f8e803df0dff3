// The application object and the process-level helpers every program uses:
// single-instance guards, top-level window search by title, shell starts.
#pragma once
#include <windows.h>

#include "framework/Handle.h"

namespace fx {

// The module the program's resources come from.
HINSTANCE Instance();

// One per program. WinMain constructs it and returns Run()'s exit code.
class Application {
public:
    virtual ~Application() = default;
    // Initialises the common controls, then runs InitInstance.
    int Run();

protected:
    // Start-up of the program: runs the main dialog. Returns the exit code.
    virtual int InitInstance() = 0;
    // Message loop for a modeless main dialog; ends on WM_QUIT and returns
    // its wParam as the exit code.
    static int RunMessageLoop(HWND mainDialog);
};

// Single-instance mark: a 4-byte, read-only, page-file-backed mapping named
// after the program, held for the life of the object.
class NamedMappingGuard {
public:
    explicit NamedMappingGuard(const char* name);
    // True when the platform reported that the mapping existed already.
    bool AlreadyRunning() const { return alreadyRunning_; }

private:
    UniqueHandle mapping_;
    bool alreadyRunning_ = false;
};

// Top-level window with exactly this title (any class), or nullptr.
HWND FindTopWindow(const char* title);

// The start rule of the companion programs: no window with their own title
// yet, and a control panel window present.
bool CompanionMayStart(const char* ownTitle);

// Starts a file through the shell: no owner, default verb, no parameters,
// no directory. The result is deliberately ignored.
void ShellStart(const char* file, int showCommand);

}  // namespace fx
