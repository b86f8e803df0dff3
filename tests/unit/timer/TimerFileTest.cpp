// "TavTimer.dat": the default record, each field's loading rule, the three
// save errors, and what a restart keeps.
#include "timer/TimerFile.h"

#include <gtest/gtest.h>

#include "TimerFakes.h"

namespace {

using timer::SaveError;
using timer::StoreResult;
using timer::StoredTimer;
using timer::TimerFile;
using timer_test::Bytes;
using MemoryFiles = tavtest::MemoryFileSystem;
using timer_test::TimerFileWith;
using timer_test::WordAt;

constexpr const char* kName = "TavTimer.dat";

// A save whose caught-up file gives its values back into `v`.
template <typename File>
StoreResult SaveInto(File&& file, StoredTimer& v) {
    StoredTimer read;
    const StoreResult result = file.Save(v, read);
    if (result.filled) v = read;
    return result;
}

TEST(TimerRecord, DefaultRecordWordByWord) {
    const timer::TimerRecord r = timer::MakeDefaultTimerRecord();
    const Bytes b(r.begin(), r.end());
    ASSERT_EQ(b.size(), 256u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x11, 0x08, 0x07, 0x20, 0, 0, 0, 1}));
    EXPECT_EQ(WordAt(b, 8), 0u);
    EXPECT_EQ(WordAt(b, 12), 0x80000000u);
    EXPECT_EQ(WordAt(b, 16), 0x80000E10u);
    EXPECT_EQ(WordAt(b, 20), 0x80000E10u);
    EXPECT_EQ(WordAt(b, 24), 0x80000000u);
    EXPECT_TRUE(std::all_of(b.begin() + 28, b.end(), [](uint8_t x) { return x == 0; }));
}

TEST(TimerRecord, EachFieldIsCheckedOnItsOwn) {
    // A file whose every field differs from its default.
    const std::initializer_list<std::pair<size_t, uint32_t>> good = {
        {8, 754u}, {12, 0x80000001u}, {16, 0x80001C20u}, {20, 0x80000100u}, {24, 0x80000003u}};
    const StoredTimer goodValues{754, true, 7200, 256, 3};
    const struct {
        const char* what;
        size_t offset;
        uint32_t word;
        StoredTimer expected;
    } cases[] = {
        {"all good", 8, 754u, goodValues},
        {"stopwatch takes any word", 8, 0xFFFFFFF6u, {-10, true, 7200, 256, 3}},
        {"checked without its flag", 12, 0x00000001u, {754, false, 7200, 256, 3}},
        {"checked above 1", 12, 0x80000002u, {754, false, 7200, 256, 3}},
        {"period without its flag", 16, 0x00001C20u, {754, true, 3600, 256, 3}},
        {"period below 300", 16, 0x8000012Bu, {754, true, 3600, 256, 3}},
        {"period 300", 16, 0x8000012Cu, {754, true, 300, 256, 3}},
        {"period 86400", 16, 0x80015180u, {754, true, 86400, 256, 3}},
        {"period 24 h 55 min", 16, 0x80015E64u, {754, true, 89700, 256, 3}},
        {"period above 24 h 55 min", 16, 0x80015E65u, {754, true, 3600, 256, 3}},
        {"remaining without its flag", 20, 0x00000100u, {754, true, 7200, 3600, 3}},
        {"remaining 0", 20, 0x80000000u, {754, true, 7200, 0, 3}},
        {"remaining 24 h 55 min", 20, 0x80015E64u, {754, true, 7200, 89700, 3}},
        {"remaining above 24 h 55 min", 20, 0x80015E65u, {754, true, 7200, 3600, 3}},
        {"remaining with every bit set", 20, 0xFFFFFFFFu, {754, true, 7200, 3600, 3}},
        {"action without its flag", 24, 0x00000003u, {754, true, 7200, 256, 0}},
        {"action 4", 24, 0x80000004u, {754, true, 7200, 256, 4}},
        {"action 5", 24, 0x80000005u, {754, true, 7200, 256, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = TimerFileWith(good);
        timer_test::PutWord(b, c.offset, c.word);
        timer::TimerRecord record{};
        std::copy(b.begin(), b.end(), record.begin());
        const StoredTimer v = timer::ReadTimerRecord(record);
        EXPECT_EQ(v.stopwatchSeconds, c.expected.stopwatchSeconds);
        EXPECT_EQ(v.alarmChecked, c.expected.alarmChecked);
        EXPECT_EQ(v.alarmPeriod, c.expected.alarmPeriod);
        EXPECT_EQ(v.alarmRemaining, c.expected.alarmRemaining);
        EXPECT_EQ(v.alarmAction, c.expected.alarmAction);
    }
}

TEST(TimerFile, BadFilesAreReplacedByTheDefaultRecord) {
    Bytes foreign = TimerFileWith({{0, 0x20080117u}, {12, 0x80000001u}});
    Bytes longer = TimerFileWith({{12, 0x80000001u}});
    Bytes shortByOne(longer.begin(), longer.end() - 1);
    longer.resize(300, 0xAB);
    const struct {
        const char* what;
        bool exists;
        Bytes contents;
        bool replaced;
        bool checked;
    } cases[] = {
        {"missing", false, {}, true, false},
        {"empty", true, {}, true, false},
        {"short by one byte", true, shortByOne, true, false},
        {"foreign magic", true, foreign, true, false},
        {"longer than a record: read and kept", true, longer, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files;
        if (c.exists) files.files[kName] = c.contents;
        StoredTimer v;
        v.alarmChecked = !c.checked;
        EXPECT_EQ(TimerFile(files).Load(v).error, SaveError::None);
        EXPECT_EQ(v.alarmChecked, c.checked);
        const timer::TimerRecord d = timer::MakeDefaultTimerRecord();
        if (c.replaced) {
            EXPECT_EQ(files.files[kName], Bytes(d.begin(), d.end()));
        } else {
            EXPECT_EQ(files.files[kName], c.contents);
        }
    }
}

TEST(TimerFile, DefaultFileThatCannotBeWritten) {
    MemoryFiles files;
    files.temporaryFails = true;
    StoredTimer v;
    v.alarmPeriod = 900;
    EXPECT_EQ(TimerFile(files).Load(v).error, SaveError::None) << "not created: nothing shown";
    EXPECT_EQ(v.alarmPeriod, 3600);
    EXPECT_TRUE(files.files.empty());

    MemoryFiles full;
    full.writesFail = true;
    EXPECT_EQ(TimerFile(full).Load(v).error, SaveError::DefaultNotWritten);
    EXPECT_EQ(v.alarmPeriod, 3600) << "the default still applies";
}

TEST(TimerFile, FileThatCannotBeOpenedIsNeitherReplacedNorWrittenOverButReadByTheNextSave) {
    // Held by another program or a drive not ready after a resume.
    MemoryFiles files;
    const timer::TimerRecord stored = timer::MakeTimerRecord(StoredTimer{600, true, 1800, 1200, 2});
    files.files[kName] = Bytes(stored.begin(), stored.end());
    files.opensFail = true;
    TimerFile file(files);
    StoredTimer v{5, false, 900, 900, 1};
    EXPECT_EQ(file.Load(v).error, SaveError::None);
    EXPECT_EQ(v.stopwatchSeconds, 5) << "the values held stay";
    EXPECT_EQ(v.alarmPeriod, 900);
    EXPECT_EQ(SaveInto(file, v).error, SaveError::NotOpened) << "never read: not written over";
    files.opensFail = files.temporaryFails = false;
    const StoreResult saved = SaveInto(file, v);
    EXPECT_EQ(saved.error, SaveError::None);
    EXPECT_TRUE(saved.caughtUp);
    EXPECT_EQ(files.files[kName], Bytes(stored.begin(), stored.end())) << "read, not written";
    EXPECT_EQ(v.stopwatchSeconds, 600) << "the user's values";
    EXPECT_EQ(v.alarmPeriod, 1800);
    EXPECT_EQ(v.alarmAction, 2);

    EXPECT_EQ(SaveInto(file, v).error, SaveError::None);
    files.opensFail = true;
    v.stopwatchSeconds = 700;
    EXPECT_EQ(file.Load(v).error, SaveError::None);
    EXPECT_EQ(v.stopwatchSeconds, 700) << "once read, an unreadable moment keeps the values held";
    files.opensFail = files.temporaryFails = false;
    EXPECT_EQ(SaveInto(file, v).error, SaveError::None);
    EXPECT_EQ(WordAt(files.files[kName], 8), 700u);
}

TEST(TimerFile, SaveWritesOverTheStartAndReportsItsTwoFailures) {
    StoredTimer v{600, true, 89700, 89700, 4};
    MemoryFiles files;
    files.files[kName] = Bytes(300, 0xAB);
    EXPECT_EQ(SaveInto(TimerFile(files), v).error, SaveError::None);
    EXPECT_EQ(files.opened, (std::vector<std::string>{"rb", "replace TavTimer.dat"}));
    const Bytes& b = files.files[kName];
    ASSERT_EQ(b.size(), 300u) << "the bytes past the record stay";
    EXPECT_EQ(WordAt(b, 0), 0x20070811u);
    EXPECT_EQ(WordAt(b, 4), 0x01000000u);
    EXPECT_EQ(WordAt(b, 8), 600u);
    EXPECT_EQ(WordAt(b, 12), 0x80000001u);
    EXPECT_EQ(WordAt(b, 16), 0x80015E64u);
    EXPECT_EQ(WordAt(b, 20), 0x80015E64u);
    EXPECT_EQ(WordAt(b, 24), 0x80000004u);
    EXPECT_EQ(WordAt(b, 252), 0u);
    EXPECT_EQ(b[256], 0xAB);

    MemoryFiles missing;
    EXPECT_EQ(SaveInto(TimerFile(missing), v).error, SaveError::None);
    EXPECT_EQ(missing.opened, (std::vector<std::string>{"rb", "replace TavTimer.dat"}));
    EXPECT_EQ(missing.files[kName].size(), 256u);

    MemoryFiles locked;
    locked.temporaryFails = true;
    EXPECT_EQ(SaveInto(TimerFile(locked), v).error, SaveError::NotOpened);
    MemoryFiles full;
    full.files[kName] = Bytes(256, 0);
    full.writesFail = true;
    EXPECT_EQ(SaveInto(TimerFile(full), v).error, SaveError::NotWritten);
    EXPECT_STREQ(timer::SaveErrorText(SaveError::DefaultNotWritten), "Error :: Can not save data (1)");
    EXPECT_STREQ(timer::SaveErrorText(SaveError::NotWritten), "Error :: Can not save data (2)");
    EXPECT_STREQ(timer::SaveErrorText(SaveError::NotOpened), "Error :: Can not save data (3)");
}

// What the program can hold comes back after a restart, the longest period
// and a remaining time above a day included.
TEST(TimerFile, EverythingTheProgramHoldsSurvivesARestart) {
    for (StoredTimer v : {StoredTimer{0, false, 300, 0, 0}, StoredTimer{-5, true, 89700, 89700, 4},
                                 StoredTimer{2147483647, true, 86400, 86401, 2}}) {
        MemoryFiles files;
        ASSERT_EQ(SaveInto(TimerFile(files), v).error, SaveError::None);
        StoredTimer back;
        ASSERT_EQ(TimerFile(files).Load(back).error, SaveError::None);
        EXPECT_EQ(back.stopwatchSeconds, v.stopwatchSeconds);
        EXPECT_EQ(back.alarmChecked, v.alarmChecked);
        EXPECT_EQ(back.alarmPeriod, v.alarmPeriod);
        EXPECT_EQ(back.alarmRemaining, v.alarmRemaining);
        EXPECT_EQ(back.alarmAction, v.alarmAction);
    }
}

}  // namespace
