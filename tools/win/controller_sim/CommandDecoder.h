// Turns the byte stream the panel sends to the controller back into named
// commands: "E1 brightness 2B", "E0 sync TaVuM", "E4 wan 01". No Windows
// headers; fed with the payload of the output reports in arrival order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What the controller knows of a command byte: its name and how many
// argument characters follow it (the sync word for 0xE0, hex digits for the
// others). digits < 0: unknown command, the argument runs to the next
// command byte.
struct CommandInfo {
    const char* name;
    int digits;
};

CommandInfo LookupCommand(std::uint8_t code);

struct DecodedCommand {
    // The command byte; 0 for "stray" text that no command byte preceded,
    // or that followed a command's complete argument.
    std::uint8_t code = 0;
    std::string name;
    std::string argument;
    // False when another command byte arrived before all argument characters
    // of a known command.
    bool complete = true;
    // Arrival time of the report that carried its last byte (the caller's
    // clock).
    double ms = 0.0;

    bool stray() const { return code == 0; }
    // The argument read as upper- or lower-case hexadecimal; -1 when empty or
    // not hexadecimal.
    long Value() const;
    // One line: "E1 brightness 2B", "E1 brightness 9 (incomplete)",
    // "E2 other 05", "-- stray 7A". Unprintable argument bytes show as <xx>.
    std::string Text() const;
};

class CommandDecoder {
public:
    // Decodes the next bytes of the stream. Zero bytes (report id and filler)
    // are skipped. Commands of known length come out as soon as their last
    // argument character arrives; the others when the next command byte
    // arrives or on Flush.
    void Feed(const std::uint8_t* data, std::size_t size, double ms,
              std::vector<DecodedCommand>& out);
    // Emits what is still open (an unknown command, stray text, a known
    // command still waiting for characters, marked incomplete).
    void Flush(std::vector<DecodedCommand>& out);
    bool HasPending() const { return open_; }
    // True while what is open ends only with the next command byte or a
    // Flush: a command of unknown length, or stray text. A known command
    // waits for its characters however long the pause between its reports.
    bool HasOpenEnded() const { return open_ && wanted_ < 0; }
    void Reset();

private:
    void Emit(bool complete, std::vector<DecodedCommand>& out);
    void Start(std::uint8_t code, double ms);

    bool open_ = false;
    int wanted_ = -1;  // argument characters still expected; -1 unbounded
    DecodedCommand current_;
};

// True when `text` (a DecodedCommand::Text()) begins with `prefix` followed
// by the end or a space: "E1" and "E1 brightness 2B" match
// "E1 brightness 2B", "E1 brightness 2" does not.
bool TextMatches(std::string_view text, std::string_view prefix);

// True for the bytes that begin a command: anything that is not printable
// ASCII (and not the zero filler).
bool IsCommandByte(std::uint8_t b);

}  // namespace sim
