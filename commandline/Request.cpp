#include "commandline/Request.h"

#include <cctype>
#include <cstddef>

namespace ctl {

namespace {

constexpr size_t kQuotedWordMax = 40;
constexpr int kPercentMax = 100;

std::string Lower(const std::string& word) {
    std::string out = word;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ParsedRequest Accept(Verb verb, int value = 0, bool json = false) {
    ParsedRequest parsed;
    parsed.ok = true;
    parsed.request.verb = verb;
    parsed.request.value = value;
    parsed.request.json = json;
    return parsed;
}

ParsedRequest Refuse(std::string error) {
    ParsedRequest parsed;
    parsed.error = std::move(error);
    return parsed;
}

// "0".."100" (leading zeros allowed), with an optional "%" after it; -1
// for anything else. Six digits at most, which no int overflows on.
int Percent(const std::string& word) {
    constexpr size_t kDigitsMax = 6;
    std::string digits = word;
    if (!digits.empty() && digits.back() == '%') digits.pop_back();
    if (digits.empty() || digits.size() > kDigitsMax) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kPercentMax ? value : -1;
}

// on/off: 1/0, -1 for anything else.
int OnOff(const std::string& word) {
    if (word == "on") return 1;
    if (word == "off") return 0;
    return -1;
}

struct SwitchCommand {
    const char* name;
    Verb verb;
};
constexpr SwitchCommand kSwitches[] = {
    {"full-speed", Verb::FullSpeed},
    {"lan", Verb::Lan},
    {"bluetooth", Verb::Bluetooth},
    {"camera", Verb::Camera},
};

}  // namespace

std::string QuotedWord(const std::string& word) {
    std::string out = "\"";
    for (size_t i = 0; i < word.size(); ++i) {
        if (i == kQuotedWordMax) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(word[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out + "\"";
}

ParsedRequest ParseRequest(const std::vector<std::string>& args) {
    if (args.empty()) return Accept(Verb::Help);
    const std::string command = Lower(args[0]);
    const bool hasValue = args.size() >= 2;
    const std::string value = hasValue ? Lower(args[1]) : std::string();
    // Every command takes at most one value; a third word is a mistake
    // (a script that meant something else), not something to ignore.
    if (args.size() > 2) return Refuse("too many words after " + QuotedWord(args[0]));

    const auto needsNoValue = [&](Verb verb) {
        return hasValue ? Refuse(QuotedWord(args[0]) + " takes no value, got " + QuotedWord(args[1]))
                        : Accept(verb);
    };
    const auto badValue = [&](const char* expected) {
        return Refuse(hasValue ? QuotedWord(args[1]) + " is not a value of " + QuotedWord(args[0]) +
                                     " (" + expected + ")"
                               : QuotedWord(args[0]) + " needs a value (" + expected + ")");
    };

    if (command == "help" || command == "--help" || command == "/?") return needsNoValue(Verb::Help);
    if (command == "--version") return needsNoValue(Verb::Version);
    if (command == "show") return needsNoValue(Verb::Show);
    if (command == "hide") return needsNoValue(Verb::Hide);
    if (command == "status") {
        if (!hasValue) return Accept(Verb::Status);
        if (value == "--json") return Accept(Verb::Status, 0, true);
        return badValue("--json");
    }
    if (command == "brightness") {
        if (value == "up") return Accept(Verb::BrightnessUp);
        if (value == "down") return Accept(Verb::BrightnessDown);
        const int percent = hasValue ? Percent(value) : -1;
        if (percent >= 0) return Accept(Verb::Brightness, percent);
        return badValue("0..100, up or down");
    }
    if (command == "speed") {
        if (value == "auto") return Accept(Verb::Speed, 0);
        if (value == "power-saving") return Accept(Verb::Speed, 1);
        return badValue("auto or power-saving");
    }
    if (command == "wan") {
        if (value == "reset") return Accept(Verb::WanReset);
        const int on = OnOff(value);
        if (on >= 0) return Accept(Verb::Wan, on);
        return badValue("on, off or reset");
    }
    for (const SwitchCommand& s : kSwitches) {
        if (command != s.name) continue;
        const int on = OnOff(value);
        if (on >= 0) return Accept(s.verb, on);
        return badValue("on or off");
    }
    return Refuse("unknown command " + QuotedWord(args[0]));
}

}  // namespace ctl
