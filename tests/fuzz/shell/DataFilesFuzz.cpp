// Arbitrary bytes as "TavWin.dat" and as "TavFn.dat". The first byte picks
// where a second read of the text file is split, so that feeding in pieces
// is checked against reading at once.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/UserProgramTable.h"
#include "panel/shell/SettingsFile.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Unlike assert, this still works when NDEBUG is defined; the abort ends the run so that the
// fuzzer keeps the input that caused it.
#define CHECK(cond)             \
    do {                        \
        if (!(cond)) abort();   \
    } while (0)

// Both bounds are inclusive. A field whose set flag is missing fails even if its value lies in the
// range, so a field that Load left unfilled is caught too.
bool InRange(uint32_t field, uint32_t lo, uint32_t hi) {
    const uint32_t v = panel::ValueOf(field);
    return panel::IsSet(field) && v >= lo && v <= hi;
}

void CheckSettings(const uint8_t* data, size_t size) {
    tavtest::MemoryFileSystem files;
    files.files["TavWin.dat"] = std::vector<uint8_t>(data, data + size);
    panel::SettingsFile settings(files);
    panel::HardwareState state;
    // Load has to succeed on every input, an empty or damaged file included, and the checks below
    // then hold whatever the bytes were.
    CHECK(settings.Load(state) == panel::SaveError::None);
    CHECK(InRange(state.brightnessLevel, 0, 156));
    CHECK(InRange(state.speedMode, 0, 1));
    CHECK(InRange(state.wanPower, 0, 1));
    CHECK(InRange(state.lanPower, 0, 1));
    CHECK(InRange(state.lanPowerMode, 0, 1));
    CHECK(InRange(state.bluetoothPower, 0, 1));
    CHECK(InRange(state.cameraPower, 0, 1));
    CHECK(InRange(state.fullSpeed, 0, 7));
    CHECK(InRange(state.usageUpperPercent, 10, 95));
    CHECK(InRange(state.usageLowerPercent, 5, 90));
    CHECK(InRange(state.spareSwitch, 0, 1));
    CHECK(panel::IsSet(state.displayModeMask));
    CHECK(InRange(state.colourQuality, 0, 3));
    const std::vector<uint8_t>& file = files.files["TavWin.dat"];
    // Looked at after Load, so an input shorter than one record, say 3 bytes, must have been
    // replaced by a whole record by now.
    CHECK(file.size() >= panel::kSettingsRecordSize);

    // A save keeps the file's length (or makes it 256) and loads back the same.
    const size_t before = file.size();
    // The length is copied out first because `file` refers to the stored vector itself and would
    // already show the new size after this save.
    CHECK(settings.Save(state) == panel::SaveError::None);
    CHECK(files.files["TavWin.dat"].size() == before);
    panel::HardwareState again;
    CHECK(settings.Load(again) == panel::SaveError::None);
    // The states are compared through the records made from them, so only what the file can hold
    // has to survive the round trip.
    CHECK(panel::MakeRecordFromState(again) == panel::MakeRecordFromState(state));
}

void CheckUserPrograms(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const suite::UserProgramTable whole = suite::ParseUserPrograms(text);
    for (const suite::UserProgramSlot& slot : whole.slots) {
        for (const std::string* field : {&slot.filename, &slot.process, &slot.title}) {
            CHECK(field->size() <= suite::kUserProgramFieldMax);
            CHECK(field->find('\n') == std::string::npos);
            CHECK(field->find('\0') == std::string::npos);
        }
    }
    // The remainder is taken by size + 1 so that the split can fall anywhere from 0 to size, and
    // either piece may be empty. With 4 bytes, a first byte of 9 gives 9 % 5 = 4: all the text,
    // then an empty piece. The test for zero keeps data[0] from being read when there is no input.
    const size_t split = size == 0 ? 0 : data[0] % (size + 1);
    suite::UserProgramReader reader;
    reader.Feed(text.substr(0, split));
    reader.Feed(text.substr(split));
    const suite::UserProgramTable pieces = reader.Finish();
    for (size_t i = 0; i < whole.slots.size(); ++i) {
        CHECK(pieces.slots[i].filename == whole.slots[i].filename);
        CHECK(pieces.slots[i].process == whole.slots[i].process);
        CHECK(pieces.slots[i].title == whole.slots[i].title);
    }
    // What TavFn writes for the table reads back as the fields' storable
    // forms, in fifteen lines.
    const std::string written = suite::FormatUserPrograms(whole);
    size_t lineEnds = 0;
    for (size_t i = 0; i + 1 < written.size(); ++i)
        if (written[i] == '\r' && written[i + 1] == '\n') ++lineEnds;
    // Fifteen CR LF pairs take 30 bytes even when every field is empty. The size test also has to
    // come before the compare, whose start, size - 2, would wrap round on a shorter text.
    CHECK(lineEnds == 15 && written.size() >= 30 && written.compare(written.size() - 2, 2, "\r\n") == 0);
    const suite::UserProgramTable reread = suite::ParseUserPrograms(written);
    for (size_t i = 0; i < whole.slots.size(); ++i) {
        // The raw field is not expected back, since writing may change it; the same
        // StorableUserProgramField rule gives the expected text.
        CHECK(reread.slots[i].filename == suite::StorableUserProgramField(whole.slots[i].filename));
        CHECK(reread.slots[i].process == suite::StorableUserProgramField(whole.slots[i].process));
        CHECK(reread.slots[i].title == suite::StorableUserProgramField(whole.slots[i].title));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both checks get the whole input: the byte that picks the split is also part of the text and
    // of the settings file.
    CheckSettings(data, size);
    CheckUserPrograms(data, size);
    return 0;
}
