#include "Art.h"

namespace resgen {

// Not drawn yet.
bool WriteOsdArt(const std::string&) { return false; }

}  // namespace resgen
