// "TavFn.dat": the five user programs bound to Fn+Z, Fn+X, Fn+C, Fn+V and
// Fn+B. Plain text, three lines per slot (Filename, Process, Title), five
// slots in order, each line ended by CR LF. TavFn writes it; the panel only
// reads it. Both use the rules below.
#pragma once
#include <array>
#include <cstddef>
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

// Reading rules, the same for every reader:
// - one line per field, in slot order; lines after the fifteenth are not read;
// - a line ends at LF; the LF and the CRs right before it are not part of
//   the field (so CR LF and a bare LF both end a line); a last line without
//   a line end is taken whole;
// - lines the file does not have give empty fields;
// - a field is text up to its first zero byte;
// - a line longer than kUserProgramFieldMax characters is consumed whole
//   and gives an empty field: cut short it would name another file.
class UserProgramReader {
public:
    // Feeds the file's bytes in order, in pieces of any size.
    void Feed(std::string_view bytes);
    // Ends the input; the last unterminated line counts as a line.
    UserProgramTable Finish();
    // True once fifteen lines were read: the rest of the file is not needed.
    bool Full() const { return line_ >= kUserProgramSlots * kUserProgramFieldsPerSlot; }

private:
    void EndLine();
    void Append(size_t count, char c);
    std::string& Field(int line);

    UserProgramTable table_;
    int line_ = 0;
    std::string current_;   // the line so far, without a run of CRs at its end
    size_t crRun_ = 0;      // CRs seen since the last other byte of the line
    bool tooLong_ = false;
    bool pending_ = false;  // bytes of an unterminated line were fed
};

UserProgramTable ParseUserPrograms(std::string_view text);

// The most of "TavFn.dat" any program reads: a file that goes on beyond it
// (or a device that never ends) is taken as ending there.
constexpr size_t kUserProgramFileMax = 64u << 20;

// Reads from `read` (bytes into a buffer of the given size; 0 at the end)
// until the end, the fifteenth line or kUserProgramFileMax bytes.
UserProgramTable ReadUserPrograms(const std::function<size_t(char*, size_t)>& read);

// Reads the file `name`; false when it cannot be opened, and the table then
// holds five empty slots. Never creates the file.
bool LoadUserProgramFile(FileSystem& files, const char* name, UserProgramTable& table);

// The file's lines as it holds them, for a writer that keeps what the
// readers do not show: a line of more than kUserProgramFieldMax characters,
// text after a zero byte, the lines after the fifteenth. The line rule is
// the readers': a line ends at LF, and the CRs right before it belong to
// the line end; a last line without a line end counts.
struct UserProgramLines {
    std::vector<std::string> lines;  // each without its line end
    // False when the file held more than a program keeps
    // (kUserProgramKeptMax, kUserProgramKeptLinesMax): `lines` then has the
    // whole lines before that.
    bool complete = true;
};

// The most of one file kept in memory: far beyond any file the programs
// write, small beside the memory of a 32-bit program.
constexpr size_t kUserProgramKeptMax = 1u << 20;   // characters of text
constexpr size_t kUserProgramKeptLinesMax = 65536;  // lines

// Splits bytes fed in pieces of any size into UserProgramLines.
class UserProgramLineSplitter {
public:
    void Feed(std::string_view bytes);
    UserProgramLines Finish();
    // True once the file passed what is kept: the rest is not kept.
    bool Overflowed() const { return !lines_.complete; }

private:
    void EndLine();

    UserProgramLines lines_;
    size_t keptBytes_ = 0;
    std::string current_;   // the line so far, without a run of CRs at its end
    size_t crRun_ = 0;      // CRs seen since the last other byte of the line
    bool pending_ = false;  // bytes of an unterminated line were fed
};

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
