// The application object and the process-level helpers every program uses:
// the start-up of a dialog program (start rules, single-instance guard, the
// modal main dialog, the exit code), top-level window search by title, shell
// starts.
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/Dialog.h"
#include "framework/Handle.h"

namespace fx {

// The module the program's resources come from.
HINSTANCE Instance();

// Exit codes of a program's start-up.
constexpr int kExitNormal = 0;
constexpr int kExitNotStarted = 1;  // a start rule or the single-instance guard refused
constexpr int kExitFailed = 3;      // something was thrown out of the start-up

// When a program may start.
struct StartRules {
    // Checked first; empty: always. A program that runs only beside another
    // one says so here.
    std::function<bool()> mayStart;
    // Name of the single-instance mark, held until the program ends; nullptr:
    // any number of copies may run.
    const char* singleInstanceName = nullptr;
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

// One per program. WinMain constructs it and returns Run()'s exit code.
class Application {
public:
    virtual ~Application() = default;
    // Initialises the common controls, then runs InitInstance; anything
    // thrown ends the program with kExitFailed.
    int Run();

protected:
    // Start-up of the program. Returns the exit code.
    virtual int InitInstance() = 0;

    // The whole start-up of a dialog program: the rules, then the main
    // dialog, built from `args` only once the rules allowed it, run
    // modally. Returns kExitNotStarted when a rule refused, the quit code
    // when a WM_QUIT ended the dialog, otherwise kExitNormal.
    template <typename MainDialog, typename... Args>
    static int RunMainDialog(const StartRules& rules, Args&&... args) {
        if (rules.mayStart && !rules.mayStart()) return kExitNotStarted;
        std::optional<NamedMappingGuard> guard;
        if (rules.singleInstanceName) {
            guard.emplace(rules.singleInstanceName);
            if (guard->AlreadyRunning()) return kExitNotStarted;
        }
        MainDialog dialog(std::forward<Args>(args)...);
        return ModalExitCode(dialog);
    }

private:
    static int ModalExitCode(Dialog& dialog);
};

// Top-level window with exactly this title (any class), or nullptr.
HWND FindTopWindow(const char* title);

// Sends a message to another program's window and waits at most `ms` for it
// to be handled; a window that is gone, hangs or takes longer is given up
// on. Messages sent to this thread meanwhile are still handled. The result
// is not used.
void SendWithTimeLimit(HWND target, UINT message, WPARAM w, LPARAM l, UINT ms);
// The same for a message whose answer matters: the window's result, or
// nullopt when the window is gone, hangs or did not answer within `ms`.
std::optional<LRESULT> SendForAnswer(HWND target, UINT message, WPARAM w, LPARAM l, UINT ms);

// Starts a file through the shell: no owner, default verb, no parameters,
// no directory. The result is deliberately ignored.
void ShellStart(const char* file, int showCommand);

// The folder of the running program's executable, without a trailing
// separator; empty when it cannot be read whole (callers then start or load
// nothing from it).
std::string ProgramFolder();

}  // namespace fx
