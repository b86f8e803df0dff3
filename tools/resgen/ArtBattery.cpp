#include "Art.h"

namespace resgen {

// Not drawn yet.
bool WriteBatteryArt(const std::string&) { return false; }

}  // namespace resgen
