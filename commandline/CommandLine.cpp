#include "commandline/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace ctl {

namespace {

std::string Lower(const std::string& word) {
    std::string out = word;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Milliseconds 1..kMaxTimeoutMs in decimal digits; 0 for anything else.
unsigned TimeoutMs(const std::string& word) {
    if (word.empty() || word.size() > 6) return 0;
    unsigned value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= Options::kMaxTimeoutMs ? value : 0;
}

ParsedCommandLine Refuse(ParsedCommandLine parsed, std::string error) {
    parsed.ok = false;
    parsed.error = std::move(error);
    return parsed;
}

bool ProfileSetting(const Change& change) {
    return change.setting >= suite::SettingId::Brightness && change.setting <= suite::SettingId::Wan &&
           change.step == Step::None;
}

// `name`'s profile entry left as it is: the setting found through any one
// of its values.
std::optional<Change> LeaveChange(const std::string& name, std::string& error) {
    std::optional<Change> change;
    for (const char* value : {"on", "auto", "0", "shown"}) {
        std::string ignored;
        if ((change = ParseChange(name, value, ignored))) break;
    }
    if (!change) {
        ParseChange(name, "", error);
        return std::nullopt;
    }
    change->target = suite::kProfileLeave;
    change->value = "leave";
    return change;
}

// "profile battery show | set NAME VALUE... | leave NAME... | clear": the
// words after "profile".
ParsedCommandLine ParseProfile(ParsedCommandLine parsed, const std::vector<std::string>& words,
                               const std::vector<std::string>& asTyped) {
    CommandLine& line = parsed.line;
    const std::string usage = " (profile battery show | set NAME VALUE | leave NAME | clear)";
    if (words.size() < 2 || words[1] != "battery")
        return Refuse(parsed, "\"profile\" needs \"battery\"" + usage);
    const std::string action = words.size() > 2 ? words[2] : "";
    const std::vector<std::string> rest(words.begin() + std::min<size_t>(3, words.size()), words.end());
    if (action == "show" || action == "clear") {
        if (!rest.empty()) return Refuse(parsed, "\"profile battery " + action + "\" takes no more words");
        if (action == "clear") {
            for (size_t i = 0; i < kSettingCount; ++i) {
                std::string ignored;
                const std::optional<Change> leave = LeaveChange(kSettings[i].name, ignored);
                if (leave && ProfileSetting(*leave)) line.changes.push_back(*leave);
            }
        }
        line.command = action == "show" ? Command::ProfileShow : Command::ProfileSet;
        parsed.ok = true;
        return parsed;
    }
    const bool set = action == "set";
    if (!set && action != "leave")
        return Refuse(parsed, (action.empty() ? std::string("\"profile battery\" needs an action")
                                              : "unknown action " + QuotedWord(asTyped[2])) +
                                  usage);
    if (rest.empty()) return Refuse(parsed, "\"profile battery " + action + "\" needs a name" + usage);
    for (size_t i = 0; i < rest.size(); i += set ? 2 : 1) {
        std::string error;
        const std::optional<Change> change =
            set ? ParseChange(rest[i], i + 1 < rest.size() ? rest[i + 1] : "", error) : LeaveChange(rest[i], error);
        if (!change) return Refuse(parsed, error);
        if (!ProfileSetting(*change))
            return Refuse(parsed, QuotedWord(asTyped[3 + i]) + " " + QuotedWord(change->value) +
                                      " is not in a battery profile (brightness 0..100, speed, full-speed, lan, "
                                      "bluetooth, camera, wan)");
        line.changes.push_back(*change);
    }
    if (line.changes.size() > suite::kMaxRequestSettings)
        return Refuse(parsed, "at most " + std::to_string(suite::kMaxRequestSettings) + " settings at once");
    line.command = Command::ProfileSet;
    parsed.ok = true;
    return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    std::vector<std::string> words;  // the command and its values, lower case
    std::vector<std::string> asTyped;
    std::string optionError;
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string word = Lower(args[i]);
        if (word == "--json") {
            line.options.json = true;
        } else if (word == "--quiet" || word == "-q") {
            line.options.quiet = true;
        } else if (word == "-h" || word == "--help" || word == "/?") {
            help = true;
        } else if (word == "-v" || word == "--version") {
            version = true;
        } else if (word == "--timeout" || word.rfind("--timeout=", 0) == 0) {
            std::string value;
            if (word == "--timeout") {
                if (i + 1 < args.size()) value = args[++i];
            } else {
                value = word.substr(10);
            }
            line.options.timeoutMs = TimeoutMs(value);
            if (line.options.timeoutMs == 0 && optionError.empty())
                optionError = "--timeout needs milliseconds, 1.." + std::to_string(Options::kMaxTimeoutMs) +
                              (value.empty() ? std::string() : ", got " + QuotedWord(value));
        } else if (word.size() > 1 && word[0] == '-' && optionError.empty()) {
            optionError = "unknown option " + QuotedWord(args[i]);
        } else {
            words.push_back(word);
            asTyped.push_back(args[i]);
        }
    }
    if (!optionError.empty()) return Refuse(parsed, optionError);
    if (line.options.timeoutMs == 0) line.options.timeoutMs = Options::kDefaultTimeoutMs;

    const auto noMoreWords = [&](size_t used, Command command) {
        if (words.size() > used)
            return Refuse(parsed, QuotedWord(asTyped[0]) + " takes no " + (used == 1 ? "value" : "more words") +
                                      ", got " + QuotedWord(asTyped[used]));
        line.command = command;
        parsed.ok = true;
        return parsed;
    };

    if (help || version) {
        if (!words.empty() && !(words.size() == 1 && (words[0] == "help" || words[0] == "version")))
            return Refuse(parsed, std::string(help ? "--help" : "--version") + " takes no command, got " +
                                      QuotedWord(asTyped[0]));
        line.command = help ? Command::Help : Command::Version;
        parsed.ok = true;
        return parsed;
    }
    if (words.empty()) {
        line.command = Command::Help;
        parsed.ok = true;
        return parsed;
    }
    const std::string& command = words[0];
    if (command == "help") return noMoreWords(1, Command::Help);
    if (command == "version") return noMoreWords(1, Command::Version);
    if (command == "list") return noMoreWords(1, Command::List);
    if (command == "status") return noMoreWords(1, Command::Status);
    if (command == "profile") return ParseProfile(parsed, words, asTyped);
    if (command == "get") {
        if (words.size() < 2) return Refuse(parsed, "\"get\" needs a name (see TavCtl list)");
        if (!IsStateName(words[1])) return Refuse(parsed, "unknown name " + QuotedWord(asTyped[1]) + " (see TavCtl list)");
        line.name = words[1];
        return noMoreWords(2, Command::Get);
    }
    // "show" and "hide" are the short forms of "set window shown|hidden";
    // "NAME VALUE" the short form of "set NAME VALUE".
    std::vector<std::string> pairs;
    if (command == "show" || command == "hide") {
        if (words.size() > 1) return noMoreWords(1, Command::Set);
        pairs = {"window", command == "show" ? "shown" : "hidden"};
    } else if (command == "set") {
        pairs.assign(words.begin() + 1, words.end());
        if (pairs.empty()) return Refuse(parsed, "\"set\" needs a name and a value (see TavCtl list)");
    } else {
        bool known = false;
        for (size_t i = 0; i < kSettingCount; ++i) known = known || command == kSettings[i].name;
        if (!known) return Refuse(parsed, "unknown command " + QuotedWord(asTyped[0]));
        if (words.size() > 2)
            return Refuse(parsed, "too many words after " + QuotedWord(asTyped[0]) + " (more settings: TavCtl set)");
        pairs = words;
    }
    for (size_t i = 0; i < pairs.size(); i += 2) {
        std::string error;
        const std::optional<Change> change = ParseChange(pairs[i], i + 1 < pairs.size() ? pairs[i + 1] : "", error);
        if (!change) return Refuse(parsed, error);
        line.changes.push_back(*change);
    }
    if (line.changes.size() > suite::kMaxRequestSettings)
        return Refuse(parsed, "at most " + std::to_string(suite::kMaxRequestSettings) + " settings in one set");
    line.command = Command::Set;
    parsed.ok = true;
    return parsed;
}

}  // namespace ctl
