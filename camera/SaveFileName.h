// The file name the Save As dialog proposes for a snapshot: the local date
// and time as fourteen digits, year first, 24-hour clock, no extension.
#pragma once
#include <ctime>
#include <string>

namespace camera {

std::string DefaultSaveName(const std::tm& localTime);

}  // namespace camera
