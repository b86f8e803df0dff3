// TavCtl's exit codes: a script tells from them what happened, so each
// failure has its own number, and `TavCtl help` lists them.
#pragma once

namespace ctl {

enum ExitCode : int {
    kExitDone = 0,        // done, or the setting was already so
    kExitNoPanel = 1,     // no window titled "TavWin"
    kExitUsage = 2,       // a command or value that is not in the list
    kExitNotShown = 3,    // the panel did not show the change in time
    kExitNoAnswer = 4,    // the panel did not answer a request in time
};

}  // namespace ctl
