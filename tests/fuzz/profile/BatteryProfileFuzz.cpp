// Arbitrary bytes as "TavWinBat.dat" (the first two input bytes hold the
// file for some opens, set the read piece size, fail the first read or the
// first save at some step: tests/fuzz/support/FileFuzzInput.h), through the
// panel's own load and save: a file that is read either gives a profile
// whose values lie in their ranges or leaves every setting alone; a damaged
// one is kept beside, word for word, before it is written over; a held or
// unreadable one is never written over; a save that fails leaves the old
// file whole; and what is saved reads back the same, unknown lines included.
#include <cstdint>
#include <string>

#include "panel/profile/BatteryProfileStore.h"
#include "tests/fuzz/support/FileFuzzInput.h"

namespace {

bool InRange(const panel::ProfileValues& values) {
    for (panel::ProfileSetting s : panel::kProfileSettings) {
        const std::optional<int>& v = panel::At(values, s);
        if (!v) continue;
        const int max = s == panel::ProfileSetting::Brightness ? 100 : 1;
        if (*v < 0 || *v > max) return false;
    }
    return true;
}

bool Same(const panel::BatteryProfile& a, const panel::BatteryProfile& b) {
    return a.targets == b.targets && a.mains == b.mains && a.battery == b.battery && a.applied == b.applied &&
           a.otherLines == b.otherLines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FileFuzzInput in = fuzz::ParseFileFuzzInput(data, size);
    tavtest::MemoryFileSystem files;
    fuzz::PutFile(files, panel::kBatteryProfileFileName, in);
    if (in.heldAtStartUp == 0) files.held.erase(panel::kBatteryProfileFileName);
    const std::string text(in.file.begin(), in.file.end());

    panel::BatteryProfileStore store(files);
    const bool read = store.Load();
    FUZZ_CHECK(read == (in.heldAtStartUp == 0 && !in.ReadFails()));
    // The drive is ready again after the first read.
    files.readFailsAfter.clear();
    const panel::BatteryProfile& p = store.profile();
    FUZZ_CHECK(InRange(p.targets) && InRange(p.mains) && InRange(p.battery));
    const panel::ProfileReading reading = panel::ParseBatteryProfile(text);
    if (read) FUZZ_CHECK(Same(p, reading.profile));

    panel::BatteryProfile changed = p;
    panel::At(changed.targets, panel::ProfileSetting::Wan) = 0;
    const bool failing = fuzz::ArrangeSaveFailure(files, in);
    const bool saved = store.Save(changed);
    if (!read) {
        FUZZ_CHECK(!saved);
        FUZZ_CHECK(files.files[panel::kBatteryProfileFileName] == in.file);
        return 0;
    }
    if (failing) {
        // A save that fails at any step leaves the old file whole and no
        // temporary file; the profile is kept for the next save.
        FUZZ_CHECK(!saved);
        FUZZ_CHECK(files.files[panel::kBatteryProfileFileName] == in.file);
        FUZZ_CHECK(files.NoTemporaryFiles());
        fuzz::EndSaveFailure(files);
        FUZZ_CHECK(store.Save(changed));
    } else {
        FUZZ_CHECK(saved);
    }
    const auto& bad = files.files.find(panel::kBatteryProfileBadFileName);
    FUZZ_CHECK(reading.damaged ? bad != files.files.end() && bad->second == in.file : bad == files.files.end());

    panel::BatteryProfileStore again(files);
    FUZZ_CHECK(again.Load());
    FUZZ_CHECK(Same(again.profile(), changed));
    return 0;
}
