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

    // Fills `table` from the file. When the file cannot be opened for
    // reading, writes the default file (passed over silently when that fails
    // too) and empties the table.
    void Load(suite::UserProgramTable& table) const;
    // Writes all fifteen fields, creating or truncating the file. False when
    // it could not be opened or not written whole; nothing is shown, and the
    // caller's table keeps the user's input.
    bool Save(const suite::UserProgramTable& table) const;

private:
    suite::FileSystem& files_;
    const char* name_;
};

}  // namespace fnkeys
