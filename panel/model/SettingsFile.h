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

using suite::OpenWait;
using suite::SaveError;
using suite::SaveErrorText;
using suite::StoreResult;

// The record file's rules (missing, damaged and unreadable files, the .bad
// copy, saves while the file waits to be read) are suite::RecordStore's.
class SettingsFile {
public:
    explicit SettingsFile(suite::FileSystem& files, const char* name = kSettingsFileName)
        : store_(files, name, kSettingsMagic) {}

    // Fills the stored fields of `state` from the file. A missing, short or
    // foreign file is replaced by the default record first. A file that
    // exists but cannot be opened now is left alone, and `state` keeps what
    // an earlier load gave it (the defaults, in memory, before any), so the
    // next save writes the state held, not the defaults. OpenWait::AtStartUp:
    // such a file is tried again for a moment first.
    StoreResult Load(HardwareState& state, OpenWait wait = OpenWait::No);
    // Writes the record of `state` over the start of the file, creating it
    // when needed; bytes past the record are kept. toDisk: the record is on
    // the disk itself when this returns (before the machine sleeps). While
    // no load could read the file yet, the save reads it instead: when it
    // can, the stored fields of `state` take its values (caughtUp) and
    // nothing is written; when it cannot, nothing is written (NotOpened).
    StoreResult Save(HardwareState& state, bool toDisk = false);
    const char* name() const { return store_.name(); }
    // The last save did not reach the file, which holds older settings.
    bool behind() const { return store_.behind(); }

private:
    suite::RecordStore store_;
};

}  // namespace panel
