// TavFn's side of "TavFn.dat": loading it when the window opens (creating
// the default file when there is none) and writing it whole after each
// confirmed slot. The line rules are the shared ones of
// common/UserProgramTable.h.
#pragma once
#include "common/RecordFile.h"
#include "common/UserProgramTable.h"

namespace fnkeys {

class UserProgramStore {
public:
    explicit UserProgramStore(suite::FileSystem& files, const char* name = suite::kUserProgramFileName)
        : files_(files), name_(name) {}

    // Fills `table` from the file. When there is no file, writes the default
    // one (passed over silently when that fails too) and empties the table.
    // A file that exists but cannot be opened now (held by another program,
    // access denied) empties the table and is left alone.
    void Load(suite::UserProgramTable& table);
    // Writes all fifteen fields, creating or truncating the file. False when
    // it could not be opened or not written whole, or when the last load
    // could not read an existing file (its other slots would be lost);
    // nothing is shown, and the caller's table keeps the user's input.
    bool Save(const suite::UserProgramTable& table) const;

private:
    suite::FileSystem& files_;
    const char* name_;
    bool unreadSinceStart_ = false;  // the last load found the file but could not read it
};

}  // namespace fnkeys
