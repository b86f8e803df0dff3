// Reading and writing a fixed-size data record ("TavWin.dat",
// "TavTimer.dat") with the rules both programs share: a record that is
// missing, short or foreign is replaced by the default record on disk (a
// damaged one kept beside first), a save writes over the start of the file
// (creating it when needed), and the three failures carry the numbers the
// user sees.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/RecordFile.h"
#include "common/SaveErrorReport.h"

namespace suite {

// What a load or a save did to the values the program holds.
struct StoreResult {
    SaveError error = SaveError::None;
    // The record was filled: with the file's record, or with the fallback
    // that replaced a missing or damaged file. The program takes it. False:
    // nothing was read, and the program keeps the values it holds.
    bool filled = false;
    // The file, which no load could read until now, was read (or found
    // missing or damaged): the program takes these values as at start-up
    // and shows them.
    bool caughtUp = false;
};

// One program's record file.
//
// A missing, short or foreign file is replaced by the default record on
// load; before a file that holds anything is replaced, its bytes are kept
// as "<name>.bad" (the newest damaged file only), so a person can recover
// them. A copy that cannot be written is passed over.
//
// A file that exists but cannot be opened now (held by another program,
// access denied, a drive not ready after a resume) is not a missing one:
// such a load leaves the record as it is and the file alone. While no load
// has read the file, it holds the user's values and the program only its
// defaults, so a save reads the file instead of writing it: the moment it
// can be read, the save hands its record over and writes nothing, and
// saving goes on as usual from then on. Until then nothing is written.
class RecordStore {
public:
    RecordStore(FileSystem& files, const char* name, uint32_t magic)
        : files_(files), name_(name), magic_(magic) {}

    // Fills `record` from the file, or with `fallback` written as the new file
    // (one that cannot be created is passed over silently; one written short
    // is SaveError (1)). OpenWait::AtStartUp: a file that exists but cannot
    // be opened is tried again for a moment first.
    template <size_t N>
    StoreResult Load(const std::array<uint8_t, N>& fallback, std::array<uint8_t, N>& record,
                     OpenWait wait = OpenWait::No) {
        return LoadBytes(fallback.data(), record.data(), N, wait);
    }
    // Writes `record` over the start of the file, creating it when needed;
    // bytes past the record are kept. toDisk: the record is on the disk
    // itself when this returns (a failed commit is NotWritten).
    // While the file waits to be read (see above): when it can be read now,
    // `read` gets its record (filled, caughtUp) and nothing is written; when
    // it still cannot, nothing is written (NotOpened); when it is gone, or
    // damaged (kept as .bad), `record` is written as usual.
    template <size_t N>
    StoreResult Save(const std::array<uint8_t, N>& record, std::array<uint8_t, N>& read,
                     bool toDisk = false) {
        return SaveBytes(record.data(), read.data(), N, toDisk);
    }

    // A load has read the file or made it.
    bool everRead() const { return everRead_; }
    // The file exists, and no load or save could read it yet.
    bool awaitingRead() const { return awaitingRead_; }
    // The last save did not reach a file already read (held by a backup
    // program, a full disk): the file holds older values than the program.
    // A reload would step back to them; the next save that works ends it.
    bool behind() const { return behind_; }
    const char* name() const { return name_; }

private:
    enum class Found { Good, Unreadable, Missing, Damaged };

    StoreResult LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, OpenWait wait);
    StoreResult SaveBytes(const uint8_t* record, uint8_t* read, size_t size, bool toDisk);
    // Reads the record into `record` when the file is good; keeps a damaged
    // file's bytes as "<name>.bad".
    Found ReadRecord(uint8_t* record, size_t size, OpenWait wait);
    void KeepDamaged(const uint8_t* head, size_t count, RecordFile& rest);
    SaveError WriteFresh(const uint8_t* fallback, size_t size);
    SaveError WriteRecord(const uint8_t* record, size_t size, bool toDisk);

    FileSystem& files_;
    const char* name_;
    uint32_t magic_;
    bool everRead_ = false;
    bool awaitingRead_ = false;
    bool behind_ = false;
};

}  // namespace suite
