// "TavWin.dat": the panel's hardware state as one 256-byte record of
// little-endian 32-bit words behind the magic 0x20080117. Every value word
// carries the set flag; a word without it, or out of range, loads as its
// default. The record is written whole after every change and at exit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/RecordFile.h"
#include "common/RecordStore.h"
#include "common/RecordWords.h"
#include "panel/model/HardwareState.h"

namespace panel {

constexpr uint32_t kSettingsMagic = 0x20080117u;
constexpr uint32_t kSettingsFormat = 0x01000000u;
constexpr size_t kSettingsRecordSize = 256;
constexpr const char kSettingsFileName[] = "TavWin.dat";

using SettingsRecord = std::array<uint8_t, kSettingsRecordSize>;

using suite::RecordWord;
using suite::SetRecordWord;

// The record written when the file is missing, short or foreign.
SettingsRecord MakeDefaultRecord();
// The record of the current state: magic, format word, every stored field;
// all reserved words 0.
SettingsRecord MakeRecordFromState(const HardwareState& state);
// Copies every stored field that has its set flag and passes its test into
// `state`, and the default of every other one. Fields that are not stored
// (orientation, volume, mute) stay as they are.
void ApplyRecordToState(const SettingsRecord& record, HardwareState& state);

using suite::FileState;
using suite::OpenWait;
using suite::SaveError;
using suite::SaveErrorText;
using suite::StoreResult;

// The record file's rules (missing, damaged and unreadable files, the .bad
// copy, whole-file saves, saves while the file waits to be read) are
// suite::RecordStore's.
//
// While the file waits to be read, every save notes which stored fields
// changed since the one before (a change is saved at once, so each is the
// user's or the controller's). When the file can be read at last (by a
// save, a load or CatchUp), those fields keep the values held and the
// others take the file's, and the result is saved at once (caughtUp).
class SettingsFile {
public:
    explicit SettingsFile(suite::FileSystem& files, const char* name = kSettingsFileName)
        : store_(files, name, kSettingsMagic) {}

    // Fills the stored fields of `state` from the file. A missing, short or
    // foreign file is replaced by the default record first. A file that
    // exists but cannot be read now is left alone: the first load gives the
    // defaults, in memory only; a later one keeps the state held.
    // OpenWait::AtStartUp: such a file is tried again for a moment first.
    StoreResult Load(HardwareState& state, OpenWait wait = OpenWait::No);
    // Replaces the file with the record of `state`; bytes the file held past
    // the record are kept. While the file waits to be read, reads it first
    // (see above); when it still cannot, nothing is written (NotOpened).
    StoreResult Save(HardwareState& state);
    // While the file waits to be read: when it can be read now, merges and
    // saves as above (caughtUp); otherwise does nothing.
    StoreResult CatchUp(HardwareState& state);
    FileState state() const { return store_.state(); }
    const char* name() const { return store_.name(); }

private:
    // After a read that caught up: the fields the user did not change take
    // the file's values (`read`, when filled), and the result is saved.
    StoreResult Merge(StoreResult caught, const SettingsRecord& read, HardwareState& state);
    void NoteChanges(const HardwareState& state);

    suite::RecordStore store_;
    HardwareState held_;                        // the state at the last load or save
    std::array<bool, 13> changed_{};            // per stored field, while waiting
};

}  // namespace panel
