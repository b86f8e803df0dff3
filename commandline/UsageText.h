// TavCtl's help text and its list of settings, for `TavCtl help` and
// `TavCtl list`.
#pragma once
#include <string>

namespace ctl {

// One line naming every command.
std::string UsageLine();
// The usage line, every command with an example, the output and the exit codes.
std::string HelpText();
// The settings with their values, one per line; and the same as a JSON array.
std::string SettingListText();
std::string SettingListJson();

}  // namespace ctl
