#include "Art.h"

namespace resgen {

// Not drawn yet.
bool WritePanelArt(const std::string&) { return false; }

}  // namespace resgen
