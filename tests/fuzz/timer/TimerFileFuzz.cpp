// Arbitrary bytes as "TavTimer.dat": loading never fails on a file that
// opens, every setting it gives lies in its range, and what it gives is
// saved and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/support/MemoryFileSystem.h"
#include "timer/TimerFile.h"

namespace {

#define CHECK(cond)             \
    do {                        \
        if (!(cond)) abort();   \
    } while (0)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavtest::MemoryFileSystem files;
    files.files["TavTimer.dat"] = std::vector<uint8_t>(data, data + size);
    timer::TimerFile file(files);
    timer::StoredTimer v;
    CHECK(file.Load(v) == timer::SaveError::None);
    CHECK(v.alarmPeriod >= timer::kMinPeriod && v.alarmPeriod <= timer::kMaxPeriod);
    CHECK(v.alarmRemaining >= 0 && v.alarmRemaining <= timer::kMaxPeriod);
    CHECK(v.alarmAction >= 0 && v.alarmAction <= 4);
    CHECK(files.files["TavTimer.dat"].size() >= 256);

    CHECK(file.Save(v) == timer::SaveError::None);
    timer::StoredTimer again;
    CHECK(file.Load(again) == timer::SaveError::None);
    CHECK(again.stopwatchSeconds == v.stopwatchSeconds && again.alarmChecked == v.alarmChecked &&
          again.alarmPeriod == v.alarmPeriod && again.alarmRemaining == v.alarmRemaining &&
          again.alarmAction == v.alarmAction);
    return 0;
}
