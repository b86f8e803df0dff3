#include "panel/profile/BatteryProfileStore.h"

#include <memory>
#include <vector>

namespace panel {

bool BatteryProfileStore::Load() {
    std::unique_ptr<suite::RecordFile> file =
        suite::OpenForReading(files_, kBatteryProfileFileName, suite::OpenWait::No);
    if (!file) {
        unread_ = !files_.Missing(kBatteryProfileFileName);
        if (!unread_) profile_ = BatteryProfile{};
        return !unread_;
    }
    // One byte past the limit tells a file that is too big.
    std::vector<uint8_t> bytes(kProfileFileMax + 1);
    bytes.resize(suite::ReadFully(*file, bytes.data(), bytes.size()));
    // A read that stopped on an error has not seen the whole file: it is
    // unreadable for now, not damaged.
    unread_ = file->Failed();
    if (unread_) return false;
    const std::string text(bytes.begin(), bytes.end());
    ProfileReading reading = ParseBatteryProfile(text);
    profile_ = std::move(reading.profile);
    damagedBytes_ = reading.damaged ? text : std::string();
    return true;
}

bool BatteryProfileStore::Save(const BatteryProfile& profile) {
    if (unread_) {
        // The user's file comes first: it is read, never written over by a
        // profile made without it; the caller sees what it holds.
        Load();
        return false;
    }
    profile_ = profile;
    if (!damagedBytes_.empty()) {
        if (!WriteWhole(kBatteryProfileBadFileName, damagedBytes_)) return false;
        damagedBytes_.clear();
    }
    return WriteWhole(kBatteryProfileFileName, FormatBatteryProfile(profile_));
}

bool BatteryProfileStore::WriteWhole(const char* name, const std::string& text) {
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    return files_.ReplaceWhole(name, data, text.size()) == suite::SaveError::None;
}

}  // namespace panel
