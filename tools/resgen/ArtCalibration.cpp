#include "Art.h"

namespace resgen {

// Not drawn yet.
bool WriteCalibrationArt(const std::string&) { return false; }

}  // namespace resgen
