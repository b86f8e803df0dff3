// TavCtl's exit codes: a script tells from them what happened, so each
// failure has its own number, and `TavCtl help` lists them.
#pragma once

namespace ctl {

enum ExitCode : int {
    kExitDone = 0,             // done, or the setting was already so
    kExitNoPanel = 1,          // no panel window (a window titled "TavWin" of another program is not asked)
    kExitUsage = 2,            // a command or value that is not in the list; nothing asked
    kExitRefused = 3,          // the panel refused a setting, with its reason
    kExitNoAnswer = 4,         // no answer within the time limit; nothing changed
    kExitNotSynchronised = 5,  // the panel runs, its controller link is not synchronised; nothing changed
    kExitAccessDenied = 6,     // the system refused access to the panel's window (higher rights)
    kExitInternal = 7,         // an internal failure (an answer or request that could not be read)
};

}  // namespace ctl
