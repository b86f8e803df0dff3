// Reading and writing a fixed-size data record ("TavWin.dat",
// "TavTimer.dat") with the rules both programs share: a record that is
// missing, short or foreign is replaced by the default record on disk (a
// damaged one kept beside first), every write replaces the file whole, and
// the three failures carry the numbers the user sees.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/RecordFile.h"
#include "common/SaveErrorReport.h"

namespace suite {

// What a load or a save did to the values the program holds.
struct StoreResult {
    SaveError error = SaveError::None;
    // The record was filled: with the file's record, or with the fallback
    // that replaced a missing or damaged file. The program takes it (after a
    // catch-up, only for what the user did not change meanwhile). False:
    // nothing was read, and the program keeps the values it holds.
    bool filled = false;
    // The file, which no load could read until now, was read (or found
    // missing or damaged): the program merges the values held with it (see
    // RecordStore) and saves the result at once.
    bool caughtUp = false;
};

// Where the file stands against the values the program holds.
enum class FileState {
    NotLoaded,  // no load yet
    Waiting,    // the file exists but could not be read yet (held, a read
                // error, damaged with no safe copy): it holds the user's
                // values and is never written over
    Current,    // the file holds what the program last read or saved
    Behind,     // read once, but the last save did not reach it: it holds
                // older values than the program
};

// One program's record file.
//
// A missing, short or foreign file is replaced by the default record on
// load; a damaged file that holds anything is replaced only once its bytes
// are kept whole as "<name>.bad" (the newest damaged file; an older copy
// stays when the new one cannot be written). Until then the program runs on
// the defaults in memory and the file is left alone.
//
// A file that exists but cannot be read now (held by another program,
// access denied, a drive not ready after a resume, a read that fails) is not
// a missing or a damaged one: such a load leaves the record as it is and the
// file alone. While no load has read it (FileState::Waiting), it holds the
// user's values and the program only its defaults and this run's changes,
// so nothing is written: a save, a load or CatchUp reads the file instead,
// and the moment it can be read, hands its record back (caughtUp). The
// program then keeps what the user changed during this run, takes the rest
// from the file, and saves that at once.
//
// Every write replaces the file whole (FileSystem::ReplaceWhole): a write
// that fails leaves the old file.
class RecordStore {
public:
    RecordStore(FileSystem& files, const char* name, uint32_t magic)
        : files_(files), name_(name), magic_(magic) {}

    // Fills `record` from the file, or with `fallback` written as the new
    // file (one that cannot be created is passed over silently; one written
    // short is SaveError (1)). A damaged file whose copy cannot be made fills
    // `record` with `fallback` at the first load only (later loads keep the
    // values held), writes nothing and is SaveError (1). OpenWait::AtStartUp:
    // a file that exists but cannot be opened is tried again for a moment
    // first.
    template <size_t N>
    StoreResult Load(const std::array<uint8_t, N>& fallback, std::array<uint8_t, N>& record,
                     OpenWait wait = OpenWait::No) {
        return LoadBytes(fallback.data(), record.data(), N, wait);
    }
    // Replaces the file with `record`, followed by the bytes the file held
    // past the record when it was read. While the file is Waiting: when it
    // can be read now, `read` gets its record (filled, caughtUp) and nothing
    // is written; when it still cannot, nothing is written (NotOpened); when
    // it is gone, or damaged and kept, `record` is written as usual.
    template <size_t N>
    StoreResult Save(const std::array<uint8_t, N>& record, std::array<uint8_t, N>& read) {
        return SaveBytes(record.data(), read.data(), N);
    }
    // While the file is Waiting, tries to read it: when it can, `read` gets
    // its record (filled) or the file is gone or damaged and kept (not
    // filled); caughtUp either way, and the program saves what it holds.
    // Otherwise nothing happens.
    template <size_t N>
    StoreResult CatchUp(std::array<uint8_t, N>& read) {
        return CatchUpBytes(read.data(), N);
    }

    FileState state() const { return state_; }
    const char* name() const { return name_; }

private:
    enum class Found { Good, Unreadable, Missing, Damaged, DamagedNotKept };

    StoreResult LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, OpenWait wait);
    StoreResult SaveBytes(const uint8_t* record, uint8_t* read, size_t size);
    StoreResult CatchUpBytes(uint8_t* read, size_t size);
    // Reads the record into `record` when the file is good (and what follows
    // it into tail_); keeps a damaged file's bytes as "<name>.bad".
    Found ReadRecord(uint8_t* record, size_t size, OpenWait wait);
    // Replaces the file with `record` and the bytes past it (none when
    // `fresh`); the state follows the outcome.
    SaveError Write(const uint8_t* record, size_t size, bool fresh);

    FileSystem& files_;
    const char* name_;
    uint32_t magic_;
    FileState state_ = FileState::NotLoaded;
    std::vector<uint8_t> tail_;  // the bytes past the record the file held
    bool freshFile_ = false;     // the file caught up with was gone or damaged
};

}  // namespace suite
