// TavFn's side of "TavFn.dat": loading it when the window opens (creating
// the default file when there is none) and writing it whole after each
// confirmed slot, keeping what the file held that TavFn does not show. The
// line rules are the shared ones of common/UserProgramTable.h.
#pragma once
#include <string>

#include "common/RecordFile.h"
#include "common/RecordStore.h"
#include "common/UserProgramTable.h"

namespace fnkeys {

class UserProgramStore {
public:
    explicit UserProgramStore(suite::FileSystem& files, const char* name = suite::kUserProgramFileName)
        : files_(files), name_(name) {}

    // Fills `table` from the file at start-up. When there is no file, writes
    // the default one (passed over silently when that fails too) and empties
    // the table. A file that exists but cannot be read (held by another
    // program, access denied, a read that fails) is tried again for a
    // moment; after that the table is empty and the file is left alone until
    // it can be read (state() Waiting).
    void Load(suite::UserProgramTable& table);

    // Replaces the file with all fifteen fields, whole or not at all. A
    // field that still has the value read from the file is written as the
    // file held it (a line too long to show, text after a zero byte), an
    // edited one in its storable form; the lines after the fifteenth stay. A
    // file bigger than what is kept in memory is first copied whole to
    // "<name>.bad"; while that copy cannot be made, nothing is written.
    // While the file waits to be read, the save reads it first (CatchUp);
    // when it still cannot, nothing is written (NotOpened: its other slots
    // would be lost). The other failures: NotOpened, NotWritten, and the
    // file keeps what it held. `table` keeps the user's input either way.
    suite::StoreResult Save(suite::UserProgramTable& table);

    // While the file waits to be read: when it can be read now, the fields
    // of `table` the user did not change since the load (those equal to
    // stored()) take the file's values (caughtUp; the caller saves the
    // result). Otherwise nothing happens.
    suite::StoreResult CatchUp(suite::UserProgramTable& table);

    // The fields as the file holds them, as far as this program knows: what
    // it last read or wrote (empty while it could not be read).
    const suite::UserProgramTable& stored() const { return stored_; }
    suite::FileState state() const { return state_; }
    const char* name() const { return name_; }

private:
    // Reads the whole file into stored_ and kept_; false when a read failed
    // (both then stay as they were).
    bool ReadAll(suite::RecordFile& file);
    // A copy of the whole file as "<name>.bad"; true once it is written.
    bool KeepWhole();

    suite::FileSystem& files_;
    const char* name_;
    suite::UserProgramTable stored_;
    suite::UserProgramLines kept_;   // the file's lines, for what is not shown
    suite::FileState state_ = suite::FileState::NotLoaded;
};

}  // namespace fnkeys
