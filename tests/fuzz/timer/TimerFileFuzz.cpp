// Arbitrary bytes as "TavTimer.dat", held by another program for a number
// of opens at start-up, read in pieces or failing part-way, on a disk whose
// first save fails at some step (tests/fuzz/support/FileFuzzInput.h),
// through the timer's own load and save paths: loading never fails on a
// file that opens, every setting it gives lies in its range, a damaged file
// is kept beside, a file that could not be read is never written over and
// is handed back by the first save that can read it, a save that fails
// leaves the file as it was, and what is saved is read back unchanged.
#include <cstdint>
#include <vector>

#include "tests/fuzz/support/FileFuzzInput.h"
#include "timer/TimerFile.h"

namespace {

constexpr const char* kName = "TavTimer.dat";
constexpr const char* kBad = "TavTimer.dat.bad";

bool Good(const std::vector<uint8_t>& file) {
    return file.size() >= 256 && file[0] == 0x11 && file[1] == 0x08 && file[2] == 0x07 && file[3] == 0x20;
}

bool Same(const timer::StoredTimer& a, const timer::StoredTimer& b) {
    return a.stopwatchSeconds == b.stopwatchSeconds && a.alarmChecked == b.alarmChecked &&
           a.alarmPeriod == b.alarmPeriod && a.alarmRemaining == b.alarmRemaining && a.alarmAction == b.alarmAction;
}

timer::StoredTimer ValuesOf(const std::vector<uint8_t>& file) {
    if (!Good(file)) return timer::StoredTimer{};
    timer::TimerRecord record{};
    std::copy(file.begin(), file.begin() + 256, record.begin());
    return timer::ReadTimerRecord(record);
}

void CheckRanges(const timer::StoredTimer& v) {
    FUZZ_CHECK(v.alarmPeriod >= timer::kMinPeriod && v.alarmPeriod <= timer::kMaxPeriod);
    FUZZ_CHECK(v.alarmRemaining >= 0 && v.alarmRemaining <= timer::kMaxPeriod);
    FUZZ_CHECK(v.alarmAction >= 0 && v.alarmAction <= 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FileFuzzInput in = fuzz::ParseFileFuzzInput(data, size);
    tavtest::MemoryFileSystem files;
    fuzz::PutFile(files, kName, in);
    timer::TimerFile file(files);
    timer::StoredTimer v;

    const timer::StoreResult loaded = file.Load(v, timer::OpenWait::AtStartUp);
    FUZZ_CHECK(loaded.error == timer::SaveError::None);
    FUZZ_CHECK(loaded.filled == in.ReadAtStartUp());
    CheckRanges(v);
    FUZZ_CHECK(Same(v, in.ReadAtStartUp() ? ValuesOf(in.file) : timer::StoredTimer{}));
    if (in.ReadAtStartUp() && !Good(in.file)) {
        FUZZ_CHECK(files.files[kName].size() == 256);
        FUZZ_CHECK(in.file.empty() ? files.files.count(kBad) == 0 : files.files[kBad] == in.file);
    } else {
        FUZZ_CHECK(files.files[kName] == in.file);
    }

    files.readFailsAfter.clear();
    v.alarmChecked = !v.alarmChecked;
    const std::vector<uint8_t> beforeSave = files.files[kName];
    timer::StoredTimer read;
    files.held[kName] = 0;  // the start-up's holder let go
    if (in.heldAtFirstSave) {
        files.held[kName] = -1;
        const timer::StoreResult held = file.Save(v, read);
        FUZZ_CHECK(held.error == timer::SaveError::NotOpened && !held.filled);
        FUZZ_CHECK(files.files[kName] == beforeSave);
        files.held[kName] = 0;
    }
    timer::StoreResult saved = file.Save(v, read);
    if (in.Awaited() && Good(in.file)) {
        // Handed back, not written: the session merges and saves.
        FUZZ_CHECK(saved.error == timer::SaveError::None && saved.caughtUp && saved.filled);
        FUZZ_CHECK(Same(read, ValuesOf(in.file)));
        FUZZ_CHECK(files.files[kName] == in.file);
        saved = timer::StoreResult{};
    }
    if (fuzz::ArrangeSaveFailure(files, in)) {
        const std::vector<uint8_t> before = files.files[kName];
        const timer::StoreResult failed = file.Save(v, read);
        FUZZ_CHECK(failed.error != timer::SaveError::None);
        FUZZ_CHECK(files.files[kName] == before);
        FUZZ_CHECK(files.NoTemporaryFiles());
        fuzz::EndSaveFailure(files);
        saved = file.Save(v, read);
    } else if (in.Awaited() && Good(in.file)) {
        saved = file.Save(v, read);
    }
    FUZZ_CHECK(saved.error == timer::SaveError::None);
    FUZZ_CHECK(!saved.filled);
    FUZZ_CHECK(files.NoTemporaryFiles());
    if (in.Awaited() && !Good(in.file) && !in.file.empty()) FUZZ_CHECK(files.files[kBad] == in.file);
    FUZZ_CHECK(files.files[kName].size() >= 256);

    timer::StoredTimer again;
    FUZZ_CHECK(file.Load(again).error == timer::SaveError::None);
    FUZZ_CHECK(Same(again, v));
    return 0;
}
