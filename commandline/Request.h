// What TavCtl was asked to do, read from its command line. Commands and
// values are case-insensitive; anything not in the list is refused with a
// reason, before the panel is asked anything.
#pragma once
#include <string>
#include <vector>

namespace ctl {

enum class Verb {
    Help,
    Version,
    Status,
    Brightness,      // value: percent 0..100
    BrightnessUp,    // one step
    BrightnessDown,
    Speed,           // value: 0 auto, 1 power-saving (the list's entries)
    FullSpeed,       // value: 1 on, 0 off
    Lan,
    Bluetooth,
    Camera,
    Wan,
    WanReset,
    Show,
    Hide,
};

struct Request {
    Verb verb = Verb::Help;
    int value = 0;
    bool json = false;  // status --json
};

struct ParsedRequest {
    bool ok = false;
    Request request;
    std::string error;  // why it was refused (ok false)
};

// `args` are the words after the program's name.
ParsedRequest ParseRequest(const std::vector<std::string>& args);

// A word of the command line as it may be repeated in a message: printable
// ASCII, at most 40 characters, the rest shown as "...".
std::string QuotedWord(const std::string& word);

}  // namespace ctl
