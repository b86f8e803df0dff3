// The names TavCtl knows: the settings a `set` may change with their
// values, and the names `get` and `status` show. One table serves the
// parser, `list`, the help text and the output, so they cannot disagree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/PanelRequest.h"

namespace ctl {

// A brightness step instead of a target: the next multiple of ten above or
// below the panel's percent, read from the panel first.
enum class Step { None, Up, Down };

struct Change {
    suite::SettingId setting = suite::SettingId::Brightness;
    int32_t target = 0;
    Step step = Step::None;
    std::string name;   // as listed: "wan"
    std::string value;  // as listed: "reset"
};

struct SettingInfo {
    const char* name;    // on the command line: "full-speed"
    const char* values;  // for `list` and the help: "on, off"
    const char* about;
};

extern const SettingInfo kSettings[];
extern const size_t kSettingCount;

// `name` and `value` (lower case) as a change; nullopt with `error` set
// when either is not in the list.
std::optional<Change> ParseChange(const std::string& name, const std::string& value, std::string& error);

// The names `get` reads (`status` shows them all, in this order).
extern const char* const kStateNames[];
extern const size_t kStateNameCount;
bool IsStateName(const std::string& name);

// The value of a state name as text ("on", "50", "auto") and as JSON
// (true, 50, "auto"). `name` is one of kStateNames.
std::string StateValueText(const suite::PanelState& state, const std::string& name);
std::string StateValueJson(const suite::PanelState& state, const std::string& name);

// The JSON key of a name: the same words joined by '_' ("full_speed").
std::string JsonKey(const std::string& name);

// A word of the command line as it may be repeated in a message: printable
// ASCII, at most 40 characters, the rest shown as "...".
std::string QuotedWord(const std::string& word);

// A JSON string of printable ASCII text.
std::string JsonString(const std::string& text);

// The next multiple of ten above (below) `percent`, within 0..100.
int StepPercent(int percent, Step step);

}  // namespace ctl
