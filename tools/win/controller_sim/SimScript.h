// The language of ControllerSim: one action per line, typed on the console
// or read from a script file. No Windows headers.
//
//   @LB(60)              send that text (any line starting with "@")
//   send TEXT            send TEXT as it is
//   split 3,5 TEXT       send TEXT with new reports beginning at offsets 3 and 5
//   key 49               send @SK(49)
//   lb 60 (sk tc lb xh pe sm bt cm)   send @LB(60) and so on
//   raw 00 40 53 4B      send one report holding exactly these bytes (hex)
//   wait 500             pause 500 ms
//   expect E1 [3C] [within 3000]      wait for the panel to send that command
//   drop / back          unplug / plug the controller again
//   sync on|off          answer sync requests or not
//   size 9               input report size, report id included
//   help, quit           (also "# comment" and empty lines)
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "InputReports.h"

namespace sim {

struct SimAction {
    enum class Kind { None, Send, Raw, Wait, Expect, Drop, Back, Sync, ReportSize, Help, Quit };
    Kind kind = Kind::None;
    std::string text;               // Send: the text
    std::vector<std::size_t> cuts;  // Send: offsets where a report begins
    Report report;                  // Raw
    int ms = 0;                     // Wait: the pause; Expect: the time limit
    std::string expect;             // Expect: prefix of the decoded text, "E1 brightness 3C"
    bool on = true;                 // Sync
    std::size_t size = 0;           // ReportSize
};

constexpr int kDefaultExpectMs = 5000;

struct ParsedLine {
    bool ok = true;
    SimAction action;
    std::string error;  // when !ok
};

ParsedLine ParseSimLine(std::string_view line);

struct ScriptStep {
    int line = 0;  // 1-based line number in the script
    SimAction action;
};

// Every action line of a script; false with "line N: ..." in `error` at the
// first line that does not parse.
bool ParseSimScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// The help text listing the actions.
const char* SimHelpText();

}  // namespace sim
