// Arbitrary bytes as "TavWin.dat", held by another program for a number of
// opens at start-up, read in pieces or failing part-way, on a disk whose
// first save fails at some step (tests/fuzz/support/FileFuzzInput.h),
// through the panel's own load and save paths: every value it takes lies in
// its range, a damaged file is kept beside before it is replaced, a file
// that could not be read is never written over, the first save that can
// read it keeps the run's change and takes the rest from it, a save that
// fails leaves the file as it was, and what is saved loads back the same.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "panel/model/SettingsFile.h"
#include "tests/fuzz/support/FileFuzzInput.h"

namespace {

constexpr const char* kName = "TavWin.dat";
constexpr const char* kBad = "TavWin.dat.bad";

bool InRange(uint32_t field, uint32_t lo, uint32_t hi) {
    const uint32_t v = panel::ValueOf(field);
    return panel::IsSet(field) && v >= lo && v <= hi;
}

void CheckRanges(const panel::HardwareState& state) {
    FUZZ_CHECK(InRange(state.brightnessLevel, 0, 156));
    FUZZ_CHECK(InRange(state.speedMode, 0, 1));
    FUZZ_CHECK(InRange(state.wanPower, 0, 1));
    FUZZ_CHECK(InRange(state.lanPower, 0, 1));
    FUZZ_CHECK(InRange(state.lanPowerMode, 0, 1));
    FUZZ_CHECK(InRange(state.bluetoothPower, 0, 1));
    FUZZ_CHECK(InRange(state.cameraPower, 0, 1));
    FUZZ_CHECK(InRange(state.fullSpeed, 0, 7));
    FUZZ_CHECK(InRange(state.usageUpperPercent, 10, 95));
    FUZZ_CHECK(InRange(state.usageLowerPercent, 5, 90));
    FUZZ_CHECK(InRange(state.spareSwitch, 0, 1));
    FUZZ_CHECK(panel::IsSet(state.displayModeMask));
    FUZZ_CHECK(InRange(state.colourQuality, 0, 3));
}

bool Good(const std::vector<uint8_t>& file) {
    return file.size() >= panel::kSettingsRecordSize && file[0] == 0x17 && file[1] == 0x01 && file[2] == 0x08 &&
           file[3] == 0x20;
}

// What a load of `file` gives.
panel::HardwareState StateOf(const std::vector<uint8_t>& file) {
    panel::SettingsRecord record = panel::MakeDefaultRecord();
    if (Good(file)) std::copy(file.begin(), file.begin() + panel::kSettingsRecordSize, record.begin());
    panel::HardwareState state;
    panel::ApplyRecordToState(record, state);
    return state;
}

bool SameStored(const panel::HardwareState& a, const panel::HardwareState& b) {
    return panel::MakeRecordFromState(a) == panel::MakeRecordFromState(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FileFuzzInput in = fuzz::ParseFileFuzzInput(data, size);
    tavtest::MemoryFileSystem files;
    fuzz::PutFile(files, kName, in);
    panel::SettingsFile settings(files);
    panel::HardwareState state;

    const panel::StoreResult loaded = settings.Load(state, panel::OpenWait::AtStartUp);
    FUZZ_CHECK(loaded.error == panel::SaveError::None);
    FUZZ_CHECK(loaded.filled == in.ReadAtStartUp());
    CheckRanges(state);
    if (in.ReadAtStartUp()) {
        FUZZ_CHECK(files.waits.size() == static_cast<size_t>(in.heldAtStartUp));
        FUZZ_CHECK(SameStored(state, StateOf(in.file)));
        if (Good(in.file)) {
            FUZZ_CHECK(files.files[kName] == in.file);
            FUZZ_CHECK(files.files.count(kBad) == 0);
        } else {
            const panel::SettingsRecord d = panel::MakeDefaultRecord();
            FUZZ_CHECK(files.files[kName] == std::vector<uint8_t>(d.begin(), d.end()));
            FUZZ_CHECK(in.file.empty() ? files.files.count(kBad) == 0 : files.files[kBad] == in.file);
        }
    } else {
        FUZZ_CHECK(SameStored(state, StateOf({})));
        FUZZ_CHECK(files.files[kName] == in.file);
    }

    // The drive is ready again; the run changes a value; the first save may
    // find the file held still, and the first that writes may fail.
    files.readFailsAfter.clear();
    state.wanPower = panel::WithSetFlag(panel::ValueOf(state.wanPower) ^ 1u);
    const uint32_t usersWan = state.wanPower;
    const std::vector<uint8_t> beforeSave = files.files[kName];
    files.held[kName] = 0;  // the start-up's holder let go
    if (in.heldAtFirstSave) {
        files.held[kName] = -1;
        const panel::StoreResult held = settings.Save(state);
        FUZZ_CHECK(held.error == panel::SaveError::NotOpened && !held.filled);
        FUZZ_CHECK(files.files[kName] == beforeSave);
        files.held[kName] = 0;
    }
    if (fuzz::ArrangeSaveFailure(files, in)) {
        // Whatever failed, the file is as it was, with no temporary beside.
        const panel::StoreResult failed = settings.Save(state);
        FUZZ_CHECK(failed.error != panel::SaveError::None);
        FUZZ_CHECK(files.files[kName] == beforeSave);
        FUZZ_CHECK(files.NoTemporaryFiles());
        fuzz::EndSaveFailure(files);
    }
    const panel::StoreResult saved = settings.Save(state);
    FUZZ_CHECK(saved.error == panel::SaveError::None);
    FUZZ_CHECK(files.NoTemporaryFiles());
    CheckRanges(state);
    FUZZ_CHECK(state.wanPower == usersWan);
    if (in.Awaited() && Good(in.file)) {
        // The user's values, merged with the run's change.
        panel::HardwareState expected = StateOf(in.file);
        expected.wanPower = usersWan;
        FUZZ_CHECK(SameStored(state, expected));
    } else if (in.Awaited() && !in.file.empty()) {
        FUZZ_CHECK(files.files[kBad] == in.file);
    }

    // The record, then what followed it; loaded back the same.
    const std::vector<uint8_t>& file = files.files[kName];
    const panel::SettingsRecord record = panel::MakeRecordFromState(state);
    FUZZ_CHECK(std::equal(record.begin(), record.end(), file.begin(), file.begin() + panel::kSettingsRecordSize));
    FUZZ_CHECK(file.size() == (Good(beforeSave) ? beforeSave.size() : panel::kSettingsRecordSize));
    panel::HardwareState again;
    FUZZ_CHECK(settings.Load(again).error == panel::SaveError::None);
    FUZZ_CHECK(SameStored(again, state));
    return 0;
}
