// What TavCtl prints about itself: the command list with an example each
// and the exit codes (`TavCtl help`), and the one usage line that follows a
// refused command line.
#pragma once
#include <string>

namespace ctl {

std::string HelpText();
std::string UsageLine();

}  // namespace ctl
