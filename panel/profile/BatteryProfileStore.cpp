#include "panel/profile/BatteryProfileStore.h"

#include <memory>
#include <vector>

namespace panel {

namespace {

constexpr const char kNewFileName[] = "TavWinBat.dat.new";

}  // namespace

bool BatteryProfileStore::Load() {
    std::unique_ptr<suite::RecordFile> file =
        suite::OpenForReading(files_, kBatteryProfileFileName, suite::OpenWait::No);
    if (!file) {
        unread_ = !files_.Missing(kBatteryProfileFileName);
        if (!unread_) profile_ = BatteryProfile{};
        return !unread_;
    }
    unread_ = false;
    // One byte past the limit tells a file that is too big.
    std::vector<uint8_t> bytes(kProfileFileMax + 1);
    bytes.resize(suite::ReadFully(*file, bytes.data(), bytes.size()));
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
    {
        std::unique_ptr<suite::RecordFile> file = files_.Open(kNewFileName, "wb");
        if (!file) return false;
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        if (!file->Write(data, text.size()) || !file->Commit()) return false;
    }  // closed before it moves
    return mover_.MoveOver(kNewFileName, name);
}

}  // namespace panel
