/*
 * Converts between the stored settings record and HardwareState, and reconciles the two when the
 * store reports that it has caught up with the file. One table, kFieldRules, drives the building,
 * checking and comparing of records. SettingsFile keeps held_, the state as of the last load, save
 * or merge, and changed_, one flag per table row; Merge uses the flags to decide field by field
 * whether the state or the file wins.
 */
#include "panel/model/SettingsFile.h"

namespace panel {

namespace {

// One stored value: where it sits, which state field holds it, the range
// its low 31 bits must fall in, and what replaces it otherwise.
struct FieldRule {
    size_t offset;
    // A pointer to member lets one loop read or write whichever field the row names.
    uint32_t HardwareState::*field;
    uint32_t min;
    uint32_t max;
    uint32_t fallback;  // stored form, set flag included
};

constexpr uint32_t kAnyValue = 0x7FFFFFFFu;

// Fallbacks carry the set flag in the top bit: 0x8000002B is brightness 43. A row's index is also
// its index in changed_, so a new row needs a new flag there.
constexpr FieldRule kFieldRules[] = {
    {8, &HardwareState::brightnessLevel, 0, 156, 0x8000002Bu},
    {12, &HardwareState::speedMode, 0, 1, 0x80000000u},
    {16, &HardwareState::wanPower, 0, 1, 0x80000000u},
    {20, &HardwareState::lanPower, 0, 1, 0x80000001u},
    {24, &HardwareState::lanPowerMode, 0, 1, 0x80000000u},
    {28, &HardwareState::bluetoothPower, 0, 1, 0x80000000u},
    {32, &HardwareState::cameraPower, 0, 1, 0x80000000u},
    {52, &HardwareState::fullSpeed, 0, 7, 0x80000004u},
    {56, &HardwareState::usageUpperPercent, 10, 95, 0x8000005Fu},
    {60, &HardwareState::usageLowerPercent, 5, 90, 0x8000004Bu},
    {64, &HardwareState::spareSwitch, 0, 1, 0x80000000u},
    {68, &HardwareState::displayModeMask, 0, kAnyValue, 0xFFFFFFFFu},
    {72, &HardwareState::colourQuality, 0, 3, 0x80000000u},
};

// Reserved words that only the default record fills.
constexpr size_t kDefaultOnlyOffsetA = 40;
constexpr uint32_t kDefaultOnlyValueA = 0x80000001u;
constexpr size_t kDefaultOnlyOffsetB = 44;
constexpr uint32_t kDefaultOnlyValueB = 0x80000005u;

}  // namespace

SettingsRecord MakeDefaultRecord() {
    SettingsRecord record{};
    SetRecordWord(record, 0, kSettingsMagic);
    SetRecordWord(record, 4, kSettingsFormat);
    for (const FieldRule& rule : kFieldRules) SetRecordWord(record, rule.offset, rule.fallback);
    SetRecordWord(record, kDefaultOnlyOffsetA, kDefaultOnlyValueA);
    SetRecordWord(record, kDefaultOnlyOffsetB, kDefaultOnlyValueB);
    return record;
}

// Copies the state's words as they are, without a range check; unlike the default record, it does
// not write offsets 40 and 44.
SettingsRecord MakeRecordFromState(const HardwareState& state) {
    SettingsRecord record{};
    SetRecordWord(record, 0, kSettingsMagic);
    SetRecordWord(record, 4, kSettingsFormat);
    for (const FieldRule& rule : kFieldRules) SetRecordWord(record, rule.offset, state.*rule.field);
    return record;
}

void ApplyRecordToState(const SettingsRecord& record, HardwareState& state) {
    for (const FieldRule& rule : kFieldRules) {
        const uint32_t word = RecordWord(record, rule.offset);
        const uint32_t value = ValueOf(word);
        // Example: a usageUpperPercent word of 0x80000060 is 96, above the maximum of 95, so the
        // field becomes 0x8000005F, which is 95. A word without the set flag is replaced in the
        // same way.
        const bool good = IsSet(word) && value >= rule.min && value <= rule.max;
        state.*rule.field = good ? word : rule.fallback;
    }
}

static_assert(sizeof(kFieldRules) / sizeof(kFieldRules[0]) == 13, "one change flag per stored field");

// Only raises flags. A field changed in one save and changed back in the next stays flagged, so it
// still counts as the user's choice in Merge.
void SettingsFile::NoteChanges(const HardwareState& state) {
    for (size_t i = 0; i < changed_.size(); ++i) {
        const FieldRule& rule = kFieldRules[i];
        if (state.*rule.field != held_.*rule.field) changed_[i] = true;
    }
}

StoreResult SettingsFile::Merge(StoreResult caught, const SettingsRecord& read, HardwareState& state) {
    if (caught.filled) {
        // The file's words pass the range check in this copy, so a bad word reaches the state only
        // as its fallback.
        HardwareState file = state;
        ApplyRecordToState(read, file);
        for (size_t i = 0; i < changed_.size(); ++i) {
            const FieldRule& rule = kFieldRules[i];
            // A flagged field keeps the state's value; an unflagged one takes the file's.
            if (!changed_[i]) state.*rule.field = file.*rule.field;
        }
    }
    // The flags are used up here, so a later wait starts with none.
    changed_ = {};
    held_ = state;
    SettingsRecord unused{};
    // The merged state is written back so that the file holds it too. Only the error of this save
    // is passed on; the other results stay those of the catch-up.
    caught.error = store_.Save(MakeRecordFromState(state), unused).error;
    return caught;
}

StoreResult SettingsFile::Load(HardwareState& state, OpenWait wait) {
    // Read before the store's Load, so that it describes the state on entry.
    const bool first = store_.state() == FileState::NotLoaded;
    SettingsRecord record = MakeDefaultRecord();
    StoreResult result = store_.Load(MakeDefaultRecord(), record, wait);
    if (result.caughtUp) {
        NoteChanges(state);
        return Merge(result, record, state);
    }
    // A file that cannot be read now keeps the state held; at the first
    // load that is the defaults, in memory only.
    if (result.filled || first) ApplyRecordToState(record, state);
    held_ = state;
    return result;
}

StoreResult SettingsFile::Save(HardwareState& state) {
    // Must come before held_ is overwritten, or the comparison would find no difference.
    if (store_.state() == FileState::Waiting) NoteChanges(state);
    held_ = state;
    SettingsRecord read{};
    const StoreResult result = store_.Save(MakeRecordFromState(state), read);
    return result.caughtUp ? Merge(result, read, state) : result;
}

// Relies on the flags raised by earlier calls; it does not compare the state with held_ itself.
StoreResult SettingsFile::CatchUp(HardwareState& state) {
    SettingsRecord read{};
    const StoreResult result = store_.CatchUp(read);
    return result.caughtUp ? Merge(result, read, state) : result;
}

}  // namespace panel
