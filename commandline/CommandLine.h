// What TavCtl was asked to do, read from its command line. Commands, names
// and values are case-insensitive; options may stand anywhere. Anything not
// in the list is refused with a reason, before the panel is asked anything.
#pragma once
#include <string>
#include <vector>

#include "commandline/Settings.h"

namespace ctl {

// ProfileShow and ProfileSet: "profile battery show", and "profile battery
// set NAME VALUE...", "leave NAME...", "clear" (every entry to leave).
enum class Command { Help, Version, List, Status, Get, Set, ProfileShow, ProfileSet };

struct Options {
    static constexpr unsigned kDefaultTimeoutMs = 5000;
    static constexpr unsigned kMaxTimeoutMs = 600000;
    bool json = false;   // one JSON object on standard output, errors included
    bool quiet = false;  // nothing on standard output; the exit code and errors only
    unsigned timeoutMs = kDefaultTimeoutMs;
};

struct CommandLine {
    Command command = Command::Help;
    Options options;
    std::string name;             // get: the state name
    std::vector<Change> changes;  // set, profile set: in their order, at most kMaxRequestSettings
                                  // (a profile entry left: target suite::kProfileLeave)
};

struct ParsedCommandLine {
    bool ok = false;
    CommandLine line;   // its options are read even when !ok, for the error's form
    std::string error;  // why it was refused (ok false)
};

// `args` are the words after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace ctl
