/*
 * Turns typed or scripted lines into SimAction values without carrying any of them out. A line is
 * trimmed, its first word is lowered and picks the branch, and the branch checks the rest and
 * fills only the action fields its kind uses. Bad input comes back as a ParsedLine with ok false
 * and a message, not as an exception. ParseSimScript runs the same line parser over a whole text
 * and adds line numbers, so console and script accept the same language.
 */
#include "SimScript.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CommandDecoder.h"

namespace sim {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    rest = Trim(s.substr(end));
    return s.substr(0, end);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A decimal number 0..max, digits only.
bool ParseNumber(std::string_view s, long max, long& value) {
    // Nine digits give at most 999999999, which fits a 32-bit long, so the loop cannot overflow.
    // Leading zeros count towards the nine. `value` is written only on success; an empty string, a
    // sign or a space is refused.
    if (s.empty() || s.size() > 9) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    value = v;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexByte(std::string_view s, unsigned& value) {
    // Exactly two digits are required, so "5" and "0x5" are refused and "05" is the way to write
    // five.
    if (s.size() != 2) return false;
    const int hi = HexValue(s[0]);
    const int lo = HexValue(s[1]);
    if (hi < 0 || lo < 0) return false;
    value = static_cast<unsigned>(hi * 16 + lo);
    return true;
}

ParsedLine Fail(std::string error) {
    ParsedLine p;
    p.ok = false;
    p.error = std::move(error);
    return p;
}

ParsedLine Send(std::string text) {
    ParsedLine p;
    p.action.kind = SimAction::Kind::Send;
    p.action.text = std::move(text);
    return p;
}

ParsedLine Simple(SimAction::Kind kind) {
    ParsedLine p;
    p.action.kind = kind;
    return p;
}

// Expects a word already in lower case; ParseSimLine lowers it before asking.
bool IsEventShortcut(const std::string& word) {
    static const char* const kinds[] = {"sk", "tc", "lb", "xh", "pe", "sm", "bt", "cm"};
    for (const char* k : kinds) {
        if (word == k) return true;
    }
    return false;
}

// Builds the prefix that a decoded command is compared with. "expect E1 3C within 3000" loses its
// last two words to the time limit, and E1 with 3C then becomes "E1 brightness 3C". Without an
// argument the prefix is just "E1", which leaves the argument open.
ParsedLine ParseExpect(std::string_view rest) {
    ParsedLine p;
    p.action.kind = SimAction::Kind::Expect;
    p.action.ms = kDefaultExpectMs;
    std::vector<std::string_view> words;
    while (!rest.empty()) words.push_back(FirstWord(rest, rest));
    // The time limit is taken off the end first, so that the count of the remaining words can be
    // checked below.
    if (words.size() >= 2 && Lower(words[words.size() - 2]) == "within") {
        long ms = 0;
        if (!ParseNumber(words.back(), 3600000, ms)) return Fail("within needs milliseconds");
        p.action.ms = static_cast<int>(ms);
        words.resize(words.size() - 2);
    }
    if (words.empty()) return Fail("expect needs a command byte, e.g. expect E1");
    unsigned code = 0;
    if (!ParseHexByte(words[0], code) || code == 0) {
        return Fail("expect needs a command byte in hex, e.g. E1");
    }
    const CommandInfo info = LookupCommand(static_cast<std::uint8_t>(code));
    std::size_t next = 1;
    // The command's name may be typed as well: "expect E1 brightness 3C" gives the same prefix as
    // "expect E1 3C".
    if (next < words.size() && Lower(words[next]) == info.name) ++next;
    if (words.size() > next + 1) return Fail("expect takes one argument after the command");
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02X", code);
    p.action.expect = prefix;
    if (next < words.size()) {
        p.action.expect += ' ';
        p.action.expect += info.name;
        p.action.expect += ' ';
        p.action.expect += std::string(words[next]);
    }
    return p;
}

}  // namespace

ParsedLine ParseSimLine(std::string_view line) {
    const std::string_view text = Trim(line);
    // Blank and comment lines succeed with Kind::None, so callers must be ready for an action that
    // does nothing.
    if (text.empty() || text.front() == '#') return ParsedLine{};
    // Tested before the first word is lowered, because the text has to go out in the letter case
    // it was typed in.
    if (text.front() == '@') return Send(std::string(text));

    std::string_view rest;
    const std::string word = Lower(FirstWord(text, rest));
    if (word == "send") {
        if (rest.empty()) return Fail("send needs text");
        return Send(std::string(rest));
    }
    if (word == "split") {
        std::string_view textPart;
        const std::string_view list = FirstWord(rest, textPart);
        if (list.empty() || textPart.empty()) return Fail("split needs offsets and text: split 3,5 TEXT");
        ParsedLine p = Send(std::string(textPart));
        std::size_t pos = 0;
        // `<=` lets the loop see an empty piece after a final comma, so "3," is refused just like
        // "3,,5". For "3,5" the pieces start at 0 and 2, and pos then becomes 4, past the length
        // of 3, which ends the loop. The list may hold no spaces, since it is a single word.
        while (pos <= list.size()) {
            std::size_t comma = list.find(',', pos);
            if (comma == std::string_view::npos) comma = list.size();
            long v = 0;
            if (!ParseNumber(list.substr(pos, comma - pos), 1024 * 1024, v)) {
                return Fail("split offsets are decimal numbers separated by commas");
            }
            p.action.cuts.push_back(static_cast<std::size_t>(v));
            pos = comma + 1;
        }
        return p;
    }
    if (word == "key" || IsEventShortcut(word)) {
        long v = 0;
        if (!ParseNumber(rest, 999999999, v)) return Fail(word + " needs a decimal number");
        // "key" is another spelling of "sk". The number is printed afresh, so "lb 060" sends
        // "@LB(60)" without the leading zero.
        std::string kind = word == "key" ? "SK" : word;
        for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return Send("@" + kind + "(" + std::to_string(v) + ")");
    }
    if (word == "raw") {
        ParsedLine p;
        p.action.kind = SimAction::Kind::Raw;
        // The bytes are kept exactly as typed: no report id is put in front and no filler is
        // added, so a leading 00 has to be written out.
        while (!rest.empty()) {
            unsigned b = 0;
            if (!ParseHexByte(FirstWord(rest, rest), b)) return Fail("raw takes hex bytes: raw 00 40 53");
            p.action.report.push_back(static_cast<std::uint8_t>(b));
        }
        if (p.action.report.empty() || p.action.report.size() > kMaxReportSize) {
            return Fail("raw needs 1 to 1024 bytes");
        }
        return p;
    }
    if (word == "wait") {
        long v = 0;
        if (!ParseNumber(rest, 3600000, v)) return Fail("wait needs milliseconds");
        ParsedLine p = Simple(SimAction::Kind::Wait);
        p.action.ms = static_cast<int>(v);
        return p;
    }
    if (word == "expect") return ParseExpect(rest);
    // These actions take no arguments; "drop now" falls through to the unknown action message at
    // the end.
    if (word == "drop" && rest.empty()) return Simple(SimAction::Kind::Drop);
    if (word == "back" && rest.empty()) return Simple(SimAction::Kind::Back);
    if (word == "sync") {
        const std::string arg = Lower(rest);
        if (arg != "on" && arg != "off") return Fail("sync on or sync off");
        ParsedLine p = Simple(SimAction::Kind::Sync);
        p.action.on = arg == "on";
        return p;
    }
    if (word == "size") {
        long v = 0;
        // The number parser checks only the upper limit, so the lower one is tested here once `v`
        // is known to be set.
        if (!ParseNumber(rest, static_cast<long>(kMaxReportSize), v) ||
            v < static_cast<long>(kMinReportSize)) {
            return Fail("size needs a report size of 2 to 1024");
        }
        ParsedLine p = Simple(SimAction::Kind::ReportSize);
        p.action.size = static_cast<std::size_t>(v);
        return p;
    }
    if ((word == "help" || word == "?") && rest.empty()) return Simple(SimAction::Kind::Help);
    if ((word == "quit" || word == "exit") && rest.empty()) return Simple(SimAction::Kind::Quit);
    return Fail("unknown action: " + std::string(text) + " (help lists the actions)");
}

// Stops at the first bad line; `steps` then still holds the actions before it, so a caller must
// look at the result before running them. `error` is written only on failure. Blank and comment
// lines add no step but are counted, which keeps the numbers equal to those an editor shows. A
// '\r' before the line end is trimmed away by ParseSimLine.
bool ParseSimScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const ParsedLine parsed = ParseSimLine(text.substr(pos, end - pos));
        if (!parsed.ok) {
            error = "line " + std::to_string(number) + ": " + parsed.error;
            return false;
        }
        if (parsed.action.kind != SimAction::Kind::None) steps.push_back({number, parsed.action});
        pos = end + 1;
    }
    return true;
}

// One string literal with static lifetime, so the caller frees nothing. It is kept in step with
// the branches of ParseSimLine by hand.
const char* SimHelpText() {
    return "  @LB(60)            send that text to the panel (any line starting with @)\n"
           "  send TEXT          send TEXT as it is\n"
           "  split 3,5 TEXT     send TEXT, new reports beginning at offsets 3 and 5\n"
           "  key 49             send @SK(49); lb 60, tc 1, pe 1, sm 0, bt 1, cm 1, xh 0 alike\n"
           "  raw 00 40 53 4B    send one report of exactly these bytes (hex)\n"
           "  wait 500           pause (scripts)\n"
           "  expect E1 [3C] [within 3000]   wait for the panel to send that command\n"
           "  drop / back        unplug / plug the controller again\n"
           "  sync on|off        answer sync requests or not\n"
           "  size 9             input report size, report id included\n"
           "  help, quit\n";
}

}  // namespace sim
