// Where the panel starts a program from. Never from the current folder: the
// panel writes its data there, so an ordinary user can put files in it.
//  - The suite's programs and the outside tools kept beside it (TavMsg,
//    TavCam, TavBat, devcon.exe, ps.bat, ...) come from the folder of
//    TavWin.exe.
//  - The system's own programs come from where the system keeps them:
//    explorer from the Windows folder, the management consoles (.msc) from
//    the system folder, the browser from its registered path.
//  - A name that already holds a folder is used as it is.
// Empty when the folder a name needs is not known: nothing is started then.
#pragma once
#include <string>

namespace panel {

struct SystemLocations {
    std::string windowsFolder;  // e.g. C:\WINDOWS
    std::string systemFolder;   // e.g. C:\WINDOWS\system32
    std::string browser;        // the browser's full path
};

std::string ProgramStartPath(const std::string& file, const std::string& panelFolder,
                             const SystemLocations& system);

}  // namespace panel
