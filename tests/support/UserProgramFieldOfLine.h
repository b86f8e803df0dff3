// What the shared "TavFn.dat" reader gives for one line of the file, written
// out on its own: the tests hold the lines kept for writing back against it.
#pragma once
#include <string>

#include "common/UserProgramTable.h"

namespace tavtest {

// A line longer than a field reads as empty; otherwise the field is the
// text up to its first zero byte.
inline std::string UserProgramFieldOfLine(const std::string& line) {
    if (line.size() > suite::kUserProgramFieldMax) return {};
    return std::string(line.c_str());
}

}  // namespace tavtest
