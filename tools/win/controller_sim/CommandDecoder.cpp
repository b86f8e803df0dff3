#include "CommandDecoder.h"

#include <cstdio>

namespace sim {

CommandInfo LookupCommand(std::uint8_t code) {
    switch (code) {
    case 0xE0: return {"sync", 5};
    case 0xE1: return {"brightness", 2};
    case 0xE3: return {"calibrate", 1};
    case 0xE4: return {"wan", 2};
    case 0xE5: return {"speed", 1};
    case 0xE6: return {"bluetooth", 1};
    case 0xE7: return {"full-speed", 1};
    case 0xE8: return {"camera", 1};
    case 0xE9: return {"push-begin", 1};
    case 0xEA: return {"orientation", 1};
    default: return {"other", -1};
    }
}

bool TextMatches(std::string_view text, std::string_view prefix) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    return text.size() == prefix.size() || text[prefix.size()] == ' ';
}

bool IsCommandByte(std::uint8_t b) { return b != 0 && (b < 0x20 || b > 0x7E); }

long DecodedCommand::Value() const {
    if (argument.empty() || argument.size() > 7) return -1;
    long v = 0;
    for (char c : argument) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return -1;
        v = v * 16 + d;
    }
    return v;
}

std::string DecodedCommand::Text() const {
    std::string text;
    char buf[8];
    if (stray()) {
        text = "-- stray";
    } else {
        std::snprintf(buf, sizeof buf, "%02X", code);
        text = buf;
        text += ' ';
        text += name;
    }
    if (!argument.empty()) {
        text += ' ';
        for (char c : argument) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b <= 0x7E) {
                text += c;
            } else {
                std::snprintf(buf, sizeof buf, "<%02X>", b);
                text += buf;
            }
        }
    }
    if (!complete) text += " (incomplete)";
    return text;
}

void CommandDecoder::Reset() {
    open_ = false;
    wanted_ = -1;
    current_ = DecodedCommand{};
}

void CommandDecoder::Start(std::uint8_t code, double ms) {
    const CommandInfo info = LookupCommand(code);
    current_ = DecodedCommand{};
    current_.code = code;
    current_.ms = ms;
    current_.name = info.name;
    wanted_ = info.digits;
    open_ = true;
}

void CommandDecoder::Emit(bool complete, std::vector<DecodedCommand>& out) {
    if (!open_) return;
    current_.complete = complete;
    out.push_back(std::move(current_));
    Reset();
}

void CommandDecoder::Feed(const std::uint8_t* data, std::size_t size, double ms,
                          std::vector<DecodedCommand>& out) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0) continue;
        if (IsCommandByte(b)) {
            // A known command cut short is shown as incomplete.
            Emit(!(open_ && wanted_ > 0), out);
            Start(b, ms);
            if (wanted_ == 0) Emit(true, out);
            continue;
        }
        if (!open_) {
            // Text with no command byte before it.
            current_ = DecodedCommand{};
            current_.name = "stray";
            wanted_ = -1;
            open_ = true;
        }
        current_.argument += static_cast<char>(b);
        current_.ms = ms;
        if (wanted_ > 0 && --wanted_ == 0) Emit(true, out);
    }
}

void CommandDecoder::Flush(std::vector<DecodedCommand>& out) {
    Emit(!(open_ && wanted_ > 0), out);
}

}  // namespace sim
