// "TavFn.dat": the five user programs bound to Fn+Z, Fn+X, Fn+C, Fn+V and
// Fn+B. Plain text, three lines per slot (Filename, Process, Title), five
// slots in order, each line ended by CR LF. TavFn writes it; the panel only
// reads it. Both use the rules below.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/RecordFile.h"

namespace suite {

constexpr const char kUserProgramFileName[] = "TavFn.dat";
constexpr int kUserProgramSlots = 5;
constexpr int kUserProgramFieldsPerSlot = 3;
// Longest field kept (a 1024-byte buffer with its terminating zero).
constexpr size_t kUserProgramFieldMax = 1023;

struct UserProgramSlot {
    std::string filename;  // the file the slot opens; empty: slot not set
    std::string process;   // file name with extension, no folder (a label)
    std::string title;     // file name without extension
};

struct UserProgramTable {
    std::array<UserProgramSlot, kUserProgramSlots> slots;
};

// The file's lines as it holds them. The line rule, the same for every
// reader and writer: a line ends at LF, and the CRs right before it belong
// to the line end (so CR LF and a bare LF both end a line); a CR inside a
// line is text; a last line without a line end counts.
struct UserProgramLines {
    std::vector<std::string> lines;  // each without its line end
    // False when the file held more than the splitter keeps (its limits):
    // `lines` then has the whole lines before that.
    bool complete = true;
};

// The most of one file kept in memory for writing it back: far beyond any
// file the programs write, small beside the memory of a 32-bit program.
constexpr size_t kUserProgramKeptMax = 1u << 20;   // characters of text
constexpr size_t kUserProgramKeptLinesMax = 65536;  // lines

// Splits bytes fed in pieces of any size into lines by the line rule.
class UserProgramLineSplitter {
public:
    struct Limits {
        size_t lines = kUserProgramKeptLinesMax;  // more lines: not complete
        size_t chars = kUserProgramKeptMax;       // more text: not complete
        // A longer line is consumed whole and kept empty (a reader's field
        // cut short would name another file); the lines after it go on.
        size_t lineChars = SIZE_MAX;
    };
    UserProgramLineSplitter() = default;
    explicit UserProgramLineSplitter(Limits limits) : limits_(limits) {}

    void Feed(std::string_view bytes);
    UserProgramLines Finish();
    // True once the file passed what is kept: the rest is not kept.
    bool Overflowed() const { return !lines_.complete; }
    // True once as many lines as kept were split: more are not kept (and a
    // reader needs no more).
    bool Full() const { return lines_.lines.size() >= limits_.lines; }

private:
    void EndLine();

    Limits limits_;
    UserProgramLines lines_;
    size_t keptChars_ = 0;
    std::string current_;   // the line so far, without a run of CRs at its end
    size_t crRun_ = 0;      // CRs seen since the last other byte of the line
    bool tooLong_ = false;  // the line passed limits_.lineChars
    bool pending_ = false;  // bytes of an unterminated line were fed
};

// The field a line gives: its text up to the first zero byte; a line longer
// than kUserProgramFieldMax characters gives an empty field.
std::string UserProgramFieldOfLine(const std::string& line);

// The fields of the file's first fifteen lines, in slot order; lines the
// file does not have give empty fields.
UserProgramTable UserProgramTableOfLines(const UserProgramLines& lines);

// Reading rules, the same for every reader: the line rule above, the fields
// of the first fifteen lines as UserProgramFieldOfLine gives them; the
// lines after the fifteenth are not read.
class UserProgramReader {
public:
    UserProgramReader() : lines_(ReaderLimits()) {}
    // Feeds the file's bytes in order, in pieces of any size.
    void Feed(std::string_view bytes) { lines_.Feed(bytes); }
    // Ends the input; the last unterminated line counts as a line.
    UserProgramTable Finish() { return UserProgramTableOfLines(lines_.Finish()); }
    // True once fifteen lines were read: the rest of the file is not needed.
    bool Full() const { return lines_.Full(); }

private:
    static UserProgramLineSplitter::Limits ReaderLimits();
    UserProgramLineSplitter lines_;
};

UserProgramTable ParseUserPrograms(std::string_view text);

// The most of "TavFn.dat" any program reads: a file that goes on beyond it
// (or a device that never ends) is taken as ending there.
constexpr size_t kUserProgramFileMax = 64u << 20;

// Feeds the file to `feed` in pieces, until the end, kUserProgramFileMax
// bytes, or `feed` answers false (it needs no more); false when a read
// failed: what was fed is not the whole file.
bool FeedUserProgramFile(RecordFile& file, const std::function<bool(std::string_view)>& feed);

// Reads the file `name`; false when it cannot be opened or a read fails,
// and the table then holds five empty slots. Never creates the file.
bool LoadUserProgramFile(FileSystem& files, const char* name, UserProgramTable& table);

// Writing rules: the fifteen fields in order, each line followed by CR LF.
// A field the user set is written in its storable form, which the reading
// rules give back unchanged:
// - text up to its first LF or zero byte (one line per field), without the
//   CRs at its end (they would read back as part of the line end);
// - a text longer than kUserProgramFieldMax characters is stored empty, as
//   the reader would give it back.
std::string StorableUserProgramField(std::string_view text);

// The lines of the file for `table`, keeping what the file held: a field
// that still has the value read from the file (`read`) is written as the
// file held it (`kept`), an edited field in its storable form, and the
// lines after the fifteenth follow as they were. A field whose line was not
// kept is written in its storable form.
std::vector<std::string> UserProgramLinesFor(const UserProgramTable& table, const UserProgramTable& read,
                                             const UserProgramLines& kept);

// The lines, each followed by CR LF.
std::string JoinUserProgramLines(const std::vector<std::string>& lines);

}  // namespace suite
