// The battery profile's file, "TavWinBat.dat", read and written whole. A
// save never leaves a short file: the new text goes to a file of its own in
// the same folder, reaches the disk, and then takes the old one's place in
// one step (suite::FileSystem::ReplaceWhole). A file that exists but cannot be read now (another
// program holds it) is neither taken as empty nor written over. Portable.
#pragma once
#include <string>

#include "common/RecordFile.h"
#include "panel/profile/BatteryProfile.h"

namespace panel {

class BatteryProfileStore {
public:
    explicit BatteryProfileStore(suite::FileSystem& files) : files_(files) {}

    // Reads the file: missing, unreadable or damaged, the profile leaves
    // every setting as it is. False only while the file exists and cannot
    // be read.
    bool Load();
    // Keeps `profile` and writes it as the file; false when the file was
    // not replaced: the write failed (the profile is kept, for the next
    // save), or the file could not be read before (then nothing is kept:
    // the store holds what the file holds, if it can be read now).
    bool Save(const BatteryProfile& profile);

    const BatteryProfile& profile() const { return profile_; }

private:
    bool WriteWhole(const char* name, const std::string& text);

    suite::FileSystem& files_;
    BatteryProfile profile_;
    bool unread_ = false;       // exists, could not be read
    std::string damagedBytes_;  // to be kept as ".bad" before the first write
};

}  // namespace panel
