// Reading and writing a fixed-size data record ("TavWin.dat",
// "TavTimer.dat") with the rules both programs share: a record that is
// missing, short or foreign is replaced by the default record on disk, a
// save writes over the start of the file (creating it when needed), and the
// three failures carry the numbers the user sees.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/RecordFile.h"

namespace suite {

// What went wrong while writing; the number is the one the user sees.
enum class SaveError {
    None = 0,
    DefaultNotWritten = 1,  // loading: the fresh default file was short
    NotWritten = 2,         // saving: the record was not written whole
    NotOpened = 3,          // saving: the file could not be opened at all
};

// "Error :: Can not save data (n)"; nullptr for SaveError::None.
const char* SaveErrorText(SaveError error);

// One program's record file. A missing, short or foreign file is replaced by
// the default record on load. A file that exists but cannot be opened now
// (held by another program, access denied, a drive not ready after a
// resume) is not a missing one: such a load leaves the record as it is and
// the file alone. When that happens before any load has read the file,
// saves do not write over it until one has (it holds the user's values, the
// program only its defaults).
class RecordStore {
public:
    RecordStore(FileSystem& files, const char* name, uint32_t magic)
        : files_(files), name_(name), magic_(magic) {}

    // Fills `record` from the file, or with `fallback` written as the new file
    // (one that cannot be created is passed over silently); `filled` is false
    // when the file could not be opened now and `record` was left alone.
    template <size_t N>
    SaveError Load(const std::array<uint8_t, N>& fallback, std::array<uint8_t, N>& record, bool& filled) {
        return LoadBytes(fallback.data(), record.data(), N, filled);
    }
    // Writes the record over the start of the file, creating it when needed;
    // bytes past the record are kept. toDisk: the record is on the disk
    // itself when this returns (a failed commit is NotWritten). A file that
    // no load could read yet is not written (NotOpened).
    template <size_t N>
    SaveError Save(const std::array<uint8_t, N>& record, bool toDisk = false) {
        return SaveBytes(record.data(), N, toDisk);
    }
    // A load has read the file or made it.
    bool everRead() const { return everRead_; }

private:
    SaveError LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, bool& filled);
    SaveError SaveBytes(const uint8_t* record, size_t size, bool toDisk);

    FileSystem& files_;
    const char* name_;
    uint32_t magic_;
    bool everRead_ = false;
    bool unreadSinceStart_ = false;  // found, but no load has read it yet
};

}  // namespace suite
