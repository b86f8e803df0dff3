// "TavWin.dat": loading rules field by field, the default file, saving with
// its three failures, and the C library files underneath.
#include "panel/model/SettingsFile.h"

#include <gtest/gtest.h>

#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using panel::HardwareState;
using panel::SaveError;
using panel::SettingsFile;
using panel::SettingsRecord;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the word from its lowest byte up, whatever the byte order of the host: 17 01 08 20 in hex
// gives 0x20080117. Each byte is widened to unsigned before the shift, since 0x80 shifted by 24 as
// an int would run into the sign bit. Nothing checks the bounds, so four bytes must follow from
// the offset.
uint32_t WordAt(const Bytes& b, size_t offset) {
    return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
           static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

Bytes RecordBytes(const SettingsRecord& r) { return Bytes(r.begin(), r.end()); }

// The default column, offset by offset.
const std::map<size_t, uint32_t> kDefaultWords = {
    {0, 0x20080117u},  {4, 0x01000000u},  {8, 0x8000002Bu},  {12, 0x80000000u},
    {16, 0x80000000u}, {20, 0x80000001u}, {24, 0x80000000u}, {28, 0x80000000u},
    {32, 0x80000000u}, {36, 0},           {40, 0x80000001u}, {44, 0x80000005u},
    {48, 0},           {52, 0x80000004u}, {56, 0x8000005Fu}, {60, 0x8000004Bu},
    {64, 0x80000000u}, {68, 0xFFFFFFFFu}, {72, 0x80000000u},
};

// Gives each test its own file system in memory, a SettingsFile working on it and a state to load
// into. Tests change the fake's switches to make opens, writes or commits fail, then look at the
// stored bytes and at the log of opened files.
class SettingsFileTest : public ::testing::Test {
protected:
    // Runs after the failing saves too, so a save that breaks off must also clean up its temporary
    // file.
    void TearDown() override { EXPECT_TRUE(files.NoTemporaryFiles()); }
    // Has to stay above settings, which is built with a reference to it; members are initialised
    // in the order of declaration.
    tavtest::MemoryFileSystem files;
    SettingsFile settings{files};
    HardwareState state;

    // Places the bytes directly in the fake, without passing through SettingsFile.
    void PutFile(const Bytes& bytes) { files.files["TavWin.dat"] = bytes; }
    // The lookup creates an empty entry for a missing name, so tests for an absent file use
    // count() instead.
    const Bytes& File() { return files.files["TavWin.dat"]; }
    void ExpectDefaultFile() {
        // Must be fatal, because WordAt would read past the end of a shorter file.
        ASSERT_EQ(File().size(), 256u);
        // Goes through all 64 words; an offset without an entry in the table has to be zero.
        for (size_t offset = 0; offset < 256; offset += 4) {
            auto d = kDefaultWords.find(offset);
            EXPECT_EQ(WordAt(File(), offset), d == kDefaultWords.end() ? 0u : d->second)
                << "offset " << offset;
        }
    }
    void ExpectDefaultState() {
        // The top bit of a stored word is its set flag and the value lies below it: 0x8000002B is
        // brightness 43. The state keeps the flag, so the whole word is compared.
        EXPECT_EQ(state.brightnessLevel, 0x8000002Bu);
        EXPECT_EQ(state.speedMode, 0x80000000u);
        EXPECT_EQ(state.wanPower, 0x80000000u);
        EXPECT_EQ(state.lanPower, 0x80000001u);
        EXPECT_EQ(state.lanPowerMode, 0x80000000u);
        EXPECT_EQ(state.bluetoothPower, 0x80000000u);
        EXPECT_EQ(state.cameraPower, 0x80000000u);
        EXPECT_EQ(state.fullSpeed, 0x80000004u);
        EXPECT_EQ(state.usageUpperPercent, 0x8000005Fu);
        EXPECT_EQ(state.usageLowerPercent, 0x8000004Bu);
        EXPECT_EQ(state.spareSwitch, 0x80000000u);
        EXPECT_EQ(state.displayModeMask, 0xFFFFFFFFu);
        EXPECT_EQ(state.colourQuality, 0x80000000u);
    }
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndWritesTheDefaultRecord) {
    // A missing file is no error to the caller, though the load also has to write a file.
    EXPECT_EQ(settings.Load(state).error, SaveError::None);
    ExpectDefaultState();
    ExpectDefaultFile();
}

TEST_F(SettingsFileTest, ShortForeignOrEmptyFileIsReplacedByTheDefaultFile) {
    Bytes foreign = RecordBytes(panel::MakeDefaultRecord());
    // Turns the first byte from 0x17 into 0x16. The length stays right, so only the magic can give
    // the file away.
    foreign[0] ^= 1;
    Bytes goodButShort = RecordBytes(panel::MakeDefaultRecord());
    // One byte short with the right magic, so here only the length can.
    goodButShort.resize(255);
    const struct {
        const char* what;
        Bytes content;
    } cases[] = {
        {"empty", {}},
        {"100 bytes", Bytes(100, 0x80)},
        {"255 bytes of a good record", goodButShort},
        {"wrong magic", foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutFile(c.content);
        // Removes the copy left by the case before, so that the check below sees the one made by
        // this load.
        files.files.erase("TavWin.dat.bad");
        // Clears the defaults of the previous round, which would otherwise hide a load that fills
        // in nothing.
        state = HardwareState{};
        EXPECT_EQ(settings.Load(state).error, SaveError::None);
        ExpectDefaultState();
        ExpectDefaultFile();
        if (c.content.empty())
            EXPECT_EQ(files.files.count("TavWin.dat.bad"), 0u) << "nothing to keep";
        else
            EXPECT_EQ(files.files["TavWin.dat.bad"], c.content) << "kept for the user";
    }
}

// Each stored field: the word found in the file and what the state gets.
struct FieldCase {
    size_t offset;
    // A pointer to member lets one loop set and check whichever field a row names.
    uint32_t HardwareState::*field;
    uint32_t word;
    // Equals word where it is accepted, and the field's default where it is not.
    uint32_t expected;
};

TEST_F(SettingsFileTest, EachFieldKeepsItsWordOnlyWithSetFlagAndInRange) {
    // Most rows sit on a limit or one step past it. Brightness 0x8000009C is 156 and stays, while
    // 0x8000009D is 157 and falls back to 0x8000002B. The upper usage limit takes 10 to 95, the
    // lower one 5 to 90. A plain 60 would be in range for brightness but lacks the set flag, so it
    // falls back as well.
    const FieldCase cases[] = {
        // brightness: <= 156; 3 is fine at load (the lower limit is the controller's)
        {8, &HardwareState::brightnessLevel, 0x80000003u, 0x80000003u},
        {8, &HardwareState::brightnessLevel, 0x8000009Cu, 0x8000009Cu},
        {8, &HardwareState::brightnessLevel, 0x8000009Du, 0x8000002Bu},
        {8, &HardwareState::brightnessLevel, 0x800000C8u, 0x8000002Bu},
        {8, &HardwareState::brightnessLevel, 200u, 0x8000002Bu},
        {8, &HardwareState::brightnessLevel, 60u, 0x8000002Bu},
        {8, &HardwareState::brightnessLevel, 0x80000000u, 0x80000000u},
        {12, &HardwareState::speedMode, 0x80000001u, 0x80000001u},
        {12, &HardwareState::speedMode, 0x80000002u, 0x80000000u},
        {12, &HardwareState::speedMode, 1u, 0x80000000u},
        {16, &HardwareState::wanPower, 0x80000001u, 0x80000001u},
        {16, &HardwareState::wanPower, 0x80000002u, 0x80000000u},
        {16, &HardwareState::wanPower, 1u, 0x80000000u},
        {20, &HardwareState::lanPower, 0x80000000u, 0x80000000u},
        {20, &HardwareState::lanPower, 0u, 0x80000001u},
        {20, &HardwareState::lanPower, 0x80000002u, 0x80000001u},
        {24, &HardwareState::lanPowerMode, 0x80000001u, 0x80000001u},
        {24, &HardwareState::lanPowerMode, 0x80000002u, 0x80000000u},
        {28, &HardwareState::bluetoothPower, 0x80000001u, 0x80000001u},
        {28, &HardwareState::bluetoothPower, 0x80000005u, 0x80000000u},
        {32, &HardwareState::cameraPower, 0x80000001u, 0x80000001u},
        {32, &HardwareState::cameraPower, 0x80000002u, 0x80000000u},
        {32, &HardwareState::cameraPower, 1u, 0x80000000u},
        {52, &HardwareState::fullSpeed, 0x80000000u, 0x80000000u},
        {52, &HardwareState::fullSpeed, 0x80000007u, 0x80000007u},
        {52, &HardwareState::fullSpeed, 0x80000008u, 0x80000004u},
        {52, &HardwareState::fullSpeed, 0u, 0x80000004u},
        {56, &HardwareState::usageUpperPercent, 0x8000000Au, 0x8000000Au},
        {56, &HardwareState::usageUpperPercent, 0x80000009u, 0x8000005Fu},
        {56, &HardwareState::usageUpperPercent, 0x8000005Fu, 0x8000005Fu},
        {56, &HardwareState::usageUpperPercent, 0x80000060u, 0x8000005Fu},
        {56, &HardwareState::usageUpperPercent, 50u, 0x8000005Fu},
        {60, &HardwareState::usageLowerPercent, 0x80000005u, 0x80000005u},
        {60, &HardwareState::usageLowerPercent, 0x80000004u, 0x8000004Bu},
        {60, &HardwareState::usageLowerPercent, 0x8000005Au, 0x8000005Au},
        {60, &HardwareState::usageLowerPercent, 0x8000005Bu, 0x8000004Bu},
        {64, &HardwareState::spareSwitch, 0x80000001u, 0x80000001u},
        {64, &HardwareState::spareSwitch, 0x80000002u, 0x80000000u},
        // the display-mode mask passes whenever its set flag is there
        {68, &HardwareState::displayModeMask, 0x80000000u, 0x80000000u},
        {68, &HardwareState::displayModeMask, 0x80001234u, 0x80001234u},
        {68, &HardwareState::displayModeMask, 0x7FFFFFFFu, 0xFFFFFFFFu},
        {68, &HardwareState::displayModeMask, 0u, 0xFFFFFFFFu},
        {72, &HardwareState::colourQuality, 0x80000003u, 0x80000003u},
        {72, &HardwareState::colourQuality, 0x80000004u, 0x80000000u},
        {72, &HardwareState::colourQuality, 3u, 0x80000000u},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " word " << std::hex << c.word);
        // A good file whose other fields differ from the defaults, so that a
        // field falling back does not drag its neighbours along.
        HardwareState other;
        other.brightnessLevel = 0x80000050u;
        other.speedMode = 0x80000001u;
        other.wanPower = 0x80000001u;
        other.lanPower = 0x80000000u;
        other.lanPowerMode = 0x80000001u;
        other.bluetoothPower = 0x80000001u;
        other.cameraPower = 0x80000001u;
        other.fullSpeed = 0x80000000u;
        other.usageUpperPercent = 0x80000050u;
        other.usageLowerPercent = 0x80000010u;
        other.spareSwitch = 0x80000001u;
        other.displayModeMask = 0x80000007u;
        other.colourQuality = 0x80000002u;
        SettingsRecord record = panel::MakeRecordFromState(other);
        // Swaps one word in an otherwise valid record; magic and length still hold, so the load
        // has to judge the field and not the file.
        panel::SetRecordWord(record, c.offset, c.word);
        PutFile(RecordBytes(record));
        const Bytes before = File();

        HardwareState expected = other;
        // The expected state is the neighbours' values with this one field changed.
        expected.*c.field = c.expected;
        state = HardwareState{};
        EXPECT_EQ(settings.Load(state).error, SaveError::None);
        EXPECT_EQ(state.*c.field, c.expected);
        // Comparing whole records covers every stored field at once, so a neighbour that changed
        // shows up here.
        EXPECT_EQ(panel::MakeRecordFromState(state), panel::MakeRecordFromState(expected));
        EXPECT_EQ(File(), before) << "a good file is not rewritten by loading";
    }
}

TEST_F(SettingsFileTest, FormatAndReservedWordsAreNotLookedAt) {
    SettingsRecord record = panel::MakeDefaultRecord();
    // Brightness 100 differs from the default 43, so a load that rejected the file would be
    // noticed.
    panel::SetRecordWord(record, 8, 0x80000064u);
    panel::SetRecordWord(record, 4, 0xDEADBEEFu);
    // Covers the words at 36 to 48, which have no field in the state, and samples the reserved
    // rest up to its last word at 252.
    for (size_t offset : {36u, 40u, 44u, 48u, 76u, 128u, 252u})
        panel::SetRecordWord(record, offset, 0xFFFFFFFFu);
    PutFile(RecordBytes(record));
    EXPECT_EQ(settings.Load(state).error, SaveError::None);
    EXPECT_EQ(state.brightnessLevel, 0x80000064u);
    EXPECT_EQ(WordAt(File(), 4), 0xDEADBEEFu) << "the file was taken as good";
}

TEST_F(SettingsFileTest, LoadLeavesTheFieldsThatAreNotStoredAlone) {
    state.screenOrientation = 2;
    state.volumePercent = 40;
    state.muted = 1;
    // There is no file yet, so this load takes the path that fills in defaults; even that must not
    // touch these three fields.
    settings.Load(state);
    EXPECT_EQ(state.screenOrientation, 2u);
    EXPECT_EQ(state.volumePercent, 40u);
    EXPECT_EQ(state.muted, 1u);
}

TEST_F(SettingsFileTest, SaveWritesEveryFieldAndZeroReservedWords) {
    settings.Load(state);  // default file, with words at 40 and 44
    state.brightnessLevel = 0x80000060u;
    state.cameraPower = 0x80000001u;
    state.displayModeMask = 0x80000003u;
    state.screenOrientation = 3;  // not stored
    ASSERT_EQ(settings.Save(state).error, SaveError::None);
    ASSERT_EQ(File().size(), 256u);
    EXPECT_EQ(WordAt(File(), 0), panel::kSettingsMagic);
    EXPECT_EQ(WordAt(File(), 4), panel::kSettingsFormat);
    EXPECT_EQ(WordAt(File(), 8), 0x80000060u);
    EXPECT_EQ(WordAt(File(), 32), 0x80000001u);
    EXPECT_EQ(WordAt(File(), 68), 0x80000003u);
    // The default file held 0x80000001 at 40 and 0x80000005 at 44. A save does not carry them over
    // but writes zeros.
    for (size_t offset : {36u, 40u, 44u, 48u}) EXPECT_EQ(WordAt(File(), offset), 0u) << offset;
    for (size_t offset = 76; offset < 256; ++offset) EXPECT_EQ(File()[offset], 0) << offset;

    HardwareState reloaded;
    // Differs from the 3 in the saved state, which the file does not carry.
    reloaded.screenOrientation = 1;
    ASSERT_EQ(settings.Load(reloaded).error, SaveError::None);
    state.screenOrientation = 1;
    EXPECT_EQ(panel::MakeRecordFromState(reloaded), panel::MakeRecordFromState(state));
}

TEST_F(SettingsFileTest, SaveUpdatesInPlaceAndKeepsBytesPastTheRecord) {
    Bytes longer = RecordBytes(panel::MakeDefaultRecord());
    // Adds 44 bytes behind the 256 of the record, with a value that stands out from the zeros of
    // the reserved part.
    longer.resize(300, 0x5A);
    PutFile(longer);
    settings.Load(state);
    ASSERT_EQ(settings.Save(state).error, SaveError::None);
    ASSERT_EQ(File().size(), 300u);
    for (size_t i = 256; i < 300; ++i) EXPECT_EQ(File()[i], 0x5A) << i;
    // The save goes through a replacement file, so the extra bytes have to be copied into it
    // before it takes the old one's place.
    EXPECT_EQ(files.opened.back(), "replace TavWin.dat");
}

TEST_F(SettingsFileTest, SaveCreatesTheFileWhenThereIsNone) {
    state.brightnessLevel = 0x80000010u;
    ASSERT_EQ(settings.Save(state).error, SaveError::None);
    // Without a load beforehand, the save first tries to read the file and writes only after
    // finding none.
    EXPECT_EQ(files.opened, (std::vector<std::string>{"rb", "replace TavWin.dat"}));
    EXPECT_EQ(WordAt(File(), 8), 0x80000010u);
}

TEST_F(SettingsFileTest, SaveFailuresCarryTheirNumbers) {
    settings.Load(state);
    // With no temporary file to write to, the save ends before any byte is written, which is a
    // different error from a write that stops halfway.
    files.temporaryFails = true;
    EXPECT_EQ(settings.Save(state).error, SaveError::NotOpened);

    files.opensFail = files.temporaryFails = false;
    files.writesFail = true;
    // Lets 100 of the 256 bytes through before the write falls short.
    files.shortWriteBytes = 100;
    EXPECT_EQ(settings.Save(state).error, SaveError::NotWritten);

    files.writesFail = false;
    EXPECT_EQ(settings.Save(state).error, SaveError::None) << "the next save tries again";
}

TEST_F(SettingsFileTest, ShortDefaultWriteIsErrorOneAndTheDefaultsStillApply) {
    // Ten bytes are too few for a record, so the load sets out to write the default file, and that
    // write stops after 128 bytes. The error reports the disk only; the state is filled all the
    // same.
    PutFile(Bytes(10, 1));
    files.writesFail = true;
    files.shortWriteBytes = 128;
    EXPECT_EQ(settings.Load(state).error, SaveError::DefaultNotWritten);
    ExpectDefaultState();
}

TEST_F(SettingsFileTest, DefaultFileThatCannotBeCreatedIsPassedOverSilently) {
    // Not even the temporary file can be made. Unlike a short write this yields no error, and the
    // defaults apply in memory alone.
    files.temporaryFails = true;
    EXPECT_EQ(settings.Load(state).error, SaveError::None);
    ExpectDefaultState();
    EXPECT_EQ(files.files.count("TavWin.dat"), 0u);
}

TEST_F(SettingsFileTest, FileThatExistsButCannotBeOpenedKeepsStateAndFile) {
    // Held open by another program, access denied, a drive not ready after
    // a resume: the state in memory stays and the file is not touched.
    const Bytes stored = RecordBytes(panel::MakeDefaultRecord());
    PutFile(stored);
    ASSERT_EQ(settings.Load(state).error, SaveError::None);  // the state of the run
    files.opensFail = true;
    // Empties the log, so that the last check sees the opens of the second load only.
    files.opened.clear();
    // Both values differ from the file and from the defaults, so falling back to either would
    // show.
    state.brightnessLevel = 0x80000064u;
    state.wanPower = 0x80000001u;
    const HardwareState before = state;
    EXPECT_EQ(settings.Load(state).error, SaveError::None);
    EXPECT_EQ(state.brightnessLevel, before.brightnessLevel);
    EXPECT_EQ(state.wanPower, before.wanPower);
    EXPECT_EQ(files.files["TavWin.dat"], stored);
    EXPECT_EQ(files.opened, std::vector<std::string>{"rb"}) << "no default file written";
}

TEST_F(SettingsFileTest, FileHeldAtStartUpIsNeitherReplacedNorWrittenOverAndTheFirstSaveThatCanReadsIt) {
    SettingsRecord record = panel::MakeDefaultRecord();
    panel::SetRecordWord(record, 8, 0x80000064u);   // brightness
    panel::SetRecordWord(record, 16, 0x80000001u);  // WAN on
    const Bytes stored = RecordBytes(record);
    PutFile(stored);
    // With -1 the file stays held until the entry is cleared; a positive number, as in a later
    // test, is the count of opens that fail first.
    files.held["TavWin.dat"] = -1;
    EXPECT_EQ(settings.Load(state, panel::OpenWait::AtStartUp).error, SaveError::None);
    // One wait for each retry: start-up gives up after a fixed number and goes on with the
    // defaults.
    EXPECT_EQ(files.waits.size(), static_cast<size_t>(suite::kStartUpRetries));
    ExpectDefaultState();
    EXPECT_EQ(File(), stored) << "the user's settings stay on disk";

    // Saves of the run do not write the defaults over them...
    state.bluetoothPower = 0x80000001u;
    // The save fails but is not without effect: it is how the change of Bluetooth becomes known as
    // the user's, to be kept in the later merge.
    EXPECT_EQ(settings.Save(state).error, SaveError::NotOpened);
    state.brightnessLevel = 0x8000002Bu + 10;
    EXPECT_EQ(settings.Save(state).error, SaveError::NotOpened);
    // Comparing with the defaults only at the end would miss this change, and the 0x80000064 in
    // the file would win. Fields therefore have to be marked as changed at each save, even at one
    // that fails.
    state.brightnessLevel = 0x8000002Bu;  // changed, and back: still the user's
    EXPECT_EQ(settings.Save(state).error, SaveError::NotOpened);
    EXPECT_EQ(File(), stored);
    EXPECT_EQ(state.bluetoothPower, 0x80000001u) << "the run's change is held meanwhile";
    EXPECT_EQ(settings.CatchUp(state).caughtUp, false) << "still held";

    // ...and the first read that can (a save, a load or the retry) keeps
    // what the user changed during this run, takes the rest from the file
    // and saves that at once.
    files.held.clear();
    // Changed after the last failed save, so the save that catches up must also count what is new
    // in the state it is given.
    state.lanPowerMode = 0x80000001u;
    const panel::StoreResult saved = settings.Save(state);
    EXPECT_EQ(saved.error, SaveError::None);
    // Tells the caller that the save has altered the state as well, here by taking WAN from the
    // file.
    EXPECT_TRUE(saved.caughtUp);
    EXPECT_EQ(state.wanPower, 0x80000001u) << "from the file";
    EXPECT_EQ(state.bluetoothPower, 0x80000001u) << "the user's";
    EXPECT_EQ(state.lanPowerMode, 0x80000001u) << "the user's, with the save that caught up";
    EXPECT_EQ(state.brightnessLevel, 0x8000002Bu) << "the user's";
    EXPECT_EQ(WordAt(File(), 16), 0x80000001u);
    EXPECT_EQ(WordAt(File(), 28), 0x80000001u);
    // The file had 0x80000064 here; the user's return to 43 replaces it.
    EXPECT_EQ(WordAt(File(), 8), 0x8000002Bu);
    // After the merge an ordinary save works again and must not lose the WAN setting taken over
    // from the file.
    state.cameraPower = 0x80000001u;
    EXPECT_EQ(settings.Save(state).error, SaveError::None);
    EXPECT_EQ(WordAt(File(), 32), 0x80000001u) << "saving goes on";
    EXPECT_EQ(WordAt(File(), 16), 0x80000001u);
}

// The same rule when the retry or a load after a resume is the first read
// that can; before it, a load keeps the state held, never the defaults.
TEST_F(SettingsFileTest, AFileWaitedForIsMergedByTheRetryOrALoad) {
    SettingsRecord record = panel::MakeDefaultRecord();
    panel::SetRecordWord(record, 8, 0x80000064u);   // brightness
    panel::SetRecordWord(record, 28, 0x80000001u);  // Bluetooth on
    PutFile(RecordBytes(record));
    // Both rounds run the same steps and differ only in the call that first gets to read the file.
    for (const bool byRetry : {true, false}) {
        SCOPED_TRACE(byRetry ? "retry" : "load");
        files.held["TavWin.dat"] = -1;
        // A new object for each round, because it remembers that a file is waited for and which
        // fields changed meanwhile.
        SettingsFile fresh(files);
        state = HardwareState{};
        // Nothing was read from the file, so the load does not count as filled even though the
        // state now holds defaults.
        ASSERT_FALSE(fresh.Load(state, panel::OpenWait::AtStartUp).filled);
        state.wanPower = 0x80000001u;
        // Expected to fail while the file is held; it is called so that the WAN change is noted.
        fresh.Save(state);
        EXPECT_FALSE(fresh.Load(state).filled);
        EXPECT_EQ(state.wanPower, 0x80000001u) << "a resume keeps the state held";
        EXPECT_EQ(state.brightnessLevel, 0x8000002Bu);
        files.held.clear();
        const panel::StoreResult caught = byRetry ? fresh.CatchUp(state) : fresh.Load(state);
        EXPECT_TRUE(caught.caughtUp);
        EXPECT_EQ(caught.error, SaveError::None);
        EXPECT_EQ(state.wanPower, 0x80000001u);
        // The run never touched brightness, so the file's value wins over the default held until
        // now.
        EXPECT_EQ(state.brightnessLevel, 0x80000064u);
        EXPECT_EQ(state.bluetoothPower, 0x80000001u);
        EXPECT_EQ(File(), RecordBytes(panel::MakeRecordFromState(state))) << "saved at once";
        EXPECT_EQ(fresh.state(), panel::FileState::Current);
        // The merge was saved over the file, so the original record is put back for the next
        // round.
        PutFile(RecordBytes(record));
    }
}

TEST_F(SettingsFileTest, FileHeldForAMomentAtStartUpIsRead) {
    SettingsRecord record = panel::MakeDefaultRecord();
    panel::SetRecordWord(record, 8, 0x80000064u);
    PutFile(RecordBytes(record));
    // Four opens fail and the fifth succeeds, which gives the four waits counted below.
    files.held["TavWin.dat"] = 4;
    EXPECT_TRUE(settings.Load(state, panel::OpenWait::AtStartUp).filled);
    EXPECT_EQ(state.brightnessLevel, 0x80000064u);
    EXPECT_EQ(files.waits.size(), 4u);
}

TEST_F(SettingsFileTest, EverySaveReachesTheDiskAndAFailedFlushKeepsTheOldFile) {
    settings.Load(state);
    ASSERT_EQ(settings.Save(state).error, SaveError::None);
    EXPECT_EQ(files.commits, 2) << "the default file and the save";
    const Bytes saved = File();
    // The data gets written but cannot be flushed, so the replacement must not take the place of
    // the old file. The change then lives in memory only, which the state Behind records.
    files.commitsFail = true;
    state.wanPower = 0x80000001u;
    EXPECT_EQ(settings.Save(state).error, SaveError::NotWritten);
    EXPECT_EQ(File(), saved);
    EXPECT_EQ(settings.state(), panel::FileState::Behind);
}

TEST(SaveErrorText, ExactTexts) {
    EXPECT_STREQ(panel::SaveErrorText(SaveError::DefaultNotWritten), "Error :: Can not save data (1)");
    EXPECT_STREQ(panel::SaveErrorText(SaveError::NotWritten), "Error :: Can not save data (2)");
    EXPECT_STREQ(panel::SaveErrorText(SaveError::NotOpened), "Error :: Can not save data (3)");
    // Success has no text but a null pointer, so a caller has to test the result before using it
    // as a string.
    EXPECT_EQ(panel::SaveErrorText(SaveError::None), nullptr);
}

// The program's own files: the C library with the same modes.
class StdSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X in place with the name it chose.
        char pattern[] = "/tmp/tavwin-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/TavWin.dat";
    }
    void TearDown() override {
        // The file goes first, since a folder can be removed only when it is empty. Where a test
        // made no file, this call fails without harm.
        std::remove(path.c_str());
        std::remove(dir.c_str());
    }
    // Returns no bytes for a file that cannot be opened, so a missing file looks like an empty
    // one.
    Bytes ReadAll() {
        Bytes b;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            // An int, so that EOF stays distinct from a byte of 0xFF.
            int c;
            while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return b;
    }
    // Returns void because a fatal assertion leaves the function with a plain return.
    void WriteAll(const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    std::string dir, path;
    suite::StdFileSystem files;
};

TEST_F(StdSettingsFileTest, DefaultFileThenInPlaceSaveOfALongerFile) {
    SettingsFile settings(files, path.c_str());
    HardwareState state;
    ASSERT_EQ(settings.Load(state).error, SaveError::None);
    EXPECT_EQ(ReadAll(), RecordBytes(panel::MakeDefaultRecord()));

    Bytes longer = RecordBytes(panel::MakeDefaultRecord());
    longer.resize(260, 0x77);
    // Changes the file behind the back of settings, after its load. The save must therefore take
    // the four extra bytes from the disk as it is now, not from what was read earlier.
    WriteAll(longer);
    state.wanPower = 0x80000001u;
    ASSERT_EQ(settings.Save(state).error, SaveError::None);
    const Bytes after = ReadAll();
    ASSERT_EQ(after.size(), 260u);
    EXPECT_EQ(WordAt(after, 16), 0x80000001u);
    // The default record has 0x80000001 here, so the zero shows that the record itself was
    // rewritten.
    EXPECT_EQ(WordAt(after, 40), 0u);
    EXPECT_EQ(after[259], 0x77);
}

TEST_F(StdSettingsFileTest, FolderThatDoesNotExistCannotBeSaved) {
    const std::string missing = dir + "/no-such-folder/TavWin.dat";
    SettingsFile settings(files, missing.c_str());
    HardwareState state;
    // A missing folder looks like a missing file: the defaults apply, and the failure to write
    // them is not reported.
    EXPECT_EQ(settings.Load(state).error, SaveError::None);
    // LAN is the one power switch that is on by default, so it tells the defaults from a state of
    // zeros.
    EXPECT_EQ(state.lanPower, 0x80000001u);
    // A save asked for explicitly does report that it found no place to write.
    EXPECT_EQ(settings.Save(state).error, SaveError::NotOpened);
}

}  // namespace
