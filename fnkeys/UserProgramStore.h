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
    // the table. A file that exists but cannot be opened (held by another
    // program, access denied) is tried again for a moment; after that the
    // table is empty and the file is left alone until a save can read it.
    void Load(suite::UserProgramTable& table);

    // Writes all fifteen fields, replacing the file. A field that still has
    // the value read from the file is written as the file held it (a line
    // too long to show, text after a zero byte), an edited one in its
    // storable form; the lines after the fifteenth stay. A file bigger than
    // what is kept in memory is copied to "<name>.bad" before the first
    // write drops the rest.
    // While the file could not be read yet, the save reads it first: the
    // fields of `table` the user did not change since the load (those equal
    // to stored()) take the file's values, `table` is updated (caughtUp),
    // and the save goes on; when it still cannot be read, nothing is written
    // (NotOpened: its other slots would be lost). The other failures:
    // NotOpened, NotWritten. `table` keeps the user's input either way.
    suite::StoreResult Save(suite::UserProgramTable& table);

    // The fields as the file holds them, as far as this program knows: what
    // it last read or wrote (empty while it could not be read).
    const suite::UserProgramTable& stored() const { return stored_; }
    const char* name() const { return name_; }

private:
    // Reads the whole file into stored_ and kept_.
    void ReadAll(suite::RecordFile& file);
    // A copy of the file as "<name>.bad"; passed over when it fails.
    void KeepWhole();

    suite::FileSystem& files_;
    const char* name_;
    suite::UserProgramTable stored_;
    suite::UserProgramLines kept_;   // the file's lines, for what is not shown
    bool awaitingRead_ = false;      // the file exists, and no load or save could read it yet
};

}  // namespace fnkeys
