// Where this Windows keeps its own programs: the Windows and system folders
// and the browser's registered path.
#pragma once
#include "panel/shell/ProgramPaths.h"

namespace panel {

SystemLocations ReadSystemLocations();

}  // namespace panel
