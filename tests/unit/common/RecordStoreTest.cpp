// The record files' shared rules on a small record: what a load finds,
// keeps as ".bad" and writes; a file held by another program at start-up
// and after it, or one whose read fails; saves while the file waits to be
// read; a save that fails at any step; and the one box per run of failures.
#include "common/RecordStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/MemoryFileSystem.h"

namespace {

using suite::OpenWait;
using suite::SaveError;
using suite::StoreResult;
using Bytes = std::vector<uint8_t>;
using Record = std::array<uint8_t, 8>;

constexpr const char* kName = "Test.dat";
constexpr const char* kBad = "Test.dat.bad";
constexpr uint32_t kMagic = 0x20080117u;

// A record with the magic and the value byte `v`.
Record Rec(uint8_t v) { return Record{0x17, 0x01, 0x08, 0x20, v, v, v, v}; }
Bytes BytesOf(const Record& r) { return Bytes(r.begin(), r.end()); }
Bytes Plus(Bytes b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

const Record kFallback = Rec(0xD0);

class RecordStoreTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(files.NoTemporaryFiles()); }
    std::optional<Bytes> File(const char* name) const {
        const auto found = files.files.find(name);
        if (found == files.files.end()) return std::nullopt;
        return found->second;
    }
    tavtest::MemoryFileSystem files;
    suite::RecordStore store{files, kName, kMagic};
};

TEST_F(RecordStoreTest, LoadTakesGoodFilesAndReplacesOthersKeepingTheDamagedOneBeside) {
    Bytes foreign = BytesOf(Rec(7));
    foreign[0] = 0x18;
    const Bytes older = {9, 9, 9};
    const struct {
        const char* what;
        std::optional<Bytes> file;     // nullopt: none
        std::optional<Bytes> oldBad;   // a .bad left by an earlier run
        bool badUnwritable;
        Record record;                 // what the load gives
        std::optional<Bytes> bad;      // the .bad after the load
    } cases[] = {
        {"missing", std::nullopt, std::nullopt, false, kFallback, std::nullopt},
        {"good", BytesOf(Rec(1)), std::nullopt, false, Rec(1), std::nullopt},
        {"good and longer: the rest is not looked at", Plus(BytesOf(Rec(2)), {5, 5}), std::nullopt, false,
         Rec(2), std::nullopt},
        {"empty: nothing to keep, an older copy stays", Bytes{}, older, false, kFallback, older},
        {"short: kept", Bytes{0x17, 0x01, 0x08, 0x20, 3}, std::nullopt, false, kFallback,
         Bytes{0x17, 0x01, 0x08, 0x20, 3}},
        {"foreign and longer: kept whole, replacing an older copy", Plus(foreign, {4, 4, 4}), older, false,
         kFallback, Plus(foreign, {4, 4, 4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files = tavtest::MemoryFileSystem{};
        suite::RecordStore fresh(files, kName, kMagic);
        files.readPiece = 3;  // reads may come in pieces
        if (c.file) files.files[kName] = *c.file;
        if (c.oldBad) files.files[kBad] = *c.oldBad;
        if (c.badUnwritable) {
            files.files[kBad] = {};  // held by another program
            files.held[kBad] = -1;
        }
        Record record = Rec(0xEE);
        const StoreResult r = fresh.Load(kFallback, record);
        EXPECT_EQ(r.error, SaveError::None);
        EXPECT_TRUE(r.filled);
        EXPECT_FALSE(r.caughtUp);
        EXPECT_EQ(record, c.record);
        const bool good = c.record != kFallback;
        EXPECT_EQ(File(kName), good ? c.file : BytesOf(kFallback));
        EXPECT_EQ(File(kBad), c.bad);
    }
}

TEST_F(RecordStoreTest, AFileHeldAtStartUpIsTriedAgainForAboutTwoSeconds) {
    const struct {
        const char* what;
        int heldOpens;         // -1: held throughout
        OpenWait wait;
        bool filled;
        size_t waits;
    } cases[] = {
        {"free", 0, OpenWait::AtStartUp, true, 0},
        {"released after three tries", 3, OpenWait::AtStartUp, true, 3},
        {"released on the last try", suite::kStartUpRetries, OpenWait::AtStartUp, true,
         static_cast<size_t>(suite::kStartUpRetries)},
        {"held throughout", -1, OpenWait::AtStartUp, false, static_cast<size_t>(suite::kStartUpRetries)},
        {"held once, without waiting", 1, OpenWait::No, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files = tavtest::MemoryFileSystem{};
        suite::RecordStore fresh(files, kName, kMagic);
        files.files[kName] = BytesOf(Rec(5));
        files.held[kName] = c.heldOpens;
        Record record = Rec(0xEE);
        const StoreResult r = fresh.Load(kFallback, record, c.wait);
        EXPECT_EQ(r.filled, c.filled);
        EXPECT_EQ(record, c.filled ? Rec(5) : Rec(0xEE)) << "an unread file leaves the record alone";
        EXPECT_EQ(files.waits, std::vector<unsigned>(c.waits, suite::kStartUpRetryPauseMs));
        EXPECT_EQ(File(kName), BytesOf(Rec(5))) << "never replaced";
        EXPECT_EQ(fresh.state() == suite::FileState::Waiting, !c.filled);
    }
    // About two seconds in all.
    EXPECT_GE(suite::kStartUpRetries * suite::kStartUpRetryPauseMs, 1500u);
    EXPECT_LE(suite::kStartUpRetries * suite::kStartUpRetryPauseMs, 3000u);

    files = tavtest::MemoryFileSystem{};
    suite::RecordStore missing(files, kName, kMagic);
    Record record{};
    EXPECT_TRUE(missing.Load(kFallback, record, OpenWait::AtStartUp).filled);
    EXPECT_TRUE(files.waits.empty()) << "a missing file is not waited for";
}

// The file holds the user's values and the program only its defaults: no
// save writes over it, each one reads it instead, and the first that can
// hands its record over.
TEST_F(RecordStoreTest, SavesReadTheFileTheyWaitForInsteadOfWritingIt) {
    files.files[kName] = Plus(BytesOf(Rec(5)), {1, 2});
    files.held[kName] = -1;
    Record record{};
    ASSERT_FALSE(store.Load(kFallback, record, OpenWait::AtStartUp).filled);

    Record read = Rec(0xEE);
    StoreResult r = store.Save(Rec(8), read);
    EXPECT_EQ(r.error, SaveError::NotOpened);
    EXPECT_FALSE(r.filled);
    EXPECT_EQ(read, Rec(0xEE));

    files.held[kName] = 0;  // the backup is done
    files.opened.clear();
    r = store.Save(Rec(8), read);
    EXPECT_EQ(r.error, SaveError::None);
    EXPECT_TRUE(r.filled);
    EXPECT_TRUE(r.caughtUp);
    EXPECT_EQ(read, Rec(5));
    EXPECT_EQ(files.opened, std::vector<std::string>{"rb"}) << "read, not written";
    EXPECT_EQ(File(kName), Plus(BytesOf(Rec(5)), {1, 2}));
    EXPECT_EQ(store.state(), suite::FileState::Current);

    r = store.Save(Rec(9), read);
    EXPECT_EQ(r.error, SaveError::None);
    EXPECT_FALSE(r.filled);
    EXPECT_EQ(File(kName), Plus(BytesOf(Rec(9)), {1, 2})) << "saving goes on as usual";

    // Once read, a moment the file cannot be opened keeps the values held,
    // and the next save writes them.
    files.held[kName] = 1;
    record = Rec(9);
    r = store.Load(kFallback, record);
    EXPECT_FALSE(r.filled);
    EXPECT_EQ(store.state(), suite::FileState::Current);
    EXPECT_EQ(store.Save(Rec(10), read).error, SaveError::None);
    EXPECT_EQ(File(kName), Plus(BytesOf(Rec(10)), {1, 2}));
}

// A save that does not reach a file already read leaves the file behind
// the values held (a reload would step back to older ones) until a save
// works; a file never read yet is not behind: it holds the user's values.
TEST_F(RecordStoreTest, ASaveThatFailsLeavesTheFileBehindUntilASaveWorks) {
    files.files[kName] = BytesOf(Rec(5));
    Record record{};
    Record read{};
    ASSERT_TRUE(store.Load(kFallback, record).filled);
    EXPECT_EQ(store.state(), suite::FileState::Current);
    files.writesFail = true;
    EXPECT_EQ(store.Save(Rec(6), read).error, SaveError::NotWritten);
    EXPECT_EQ(store.state(), suite::FileState::Behind);
    files.temporaryFails = true;
    EXPECT_EQ(store.Save(Rec(7), read).error, SaveError::NotOpened);
    EXPECT_EQ(store.state(), suite::FileState::Behind);
    files.opensFail = files.temporaryFails = false;
    files.writesFail = false;
    EXPECT_EQ(store.Save(Rec(8), read).error, SaveError::None);
    EXPECT_EQ(store.state(), suite::FileState::Current);

    files.files[kName] = BytesOf(Rec(5));
    files.held[kName] = -1;
    suite::RecordStore waiting(files, kName, kMagic);
    ASSERT_FALSE(waiting.Load(kFallback, record, OpenWait::AtStartUp).filled);
    EXPECT_EQ(waiting.Save(Rec(6), read).error, SaveError::NotOpened);
    EXPECT_EQ(waiting.state(), suite::FileState::Waiting);
}

TEST_F(RecordStoreTest, AFileThatWasWaitedForAndIsGoneOrDamagedIsWrittenWithTheValuesHeld) {
    Bytes damaged = BytesOf(Rec(5));
    damaged[1] = 0;
    const struct {
        const char* what;
        std::optional<Bytes> then;  // the file at the save; nullopt: gone
        std::optional<Bytes> bad;
    } cases[] = {
        {"gone", std::nullopt, std::nullopt},
        {"damaged", damaged, damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files = tavtest::MemoryFileSystem{};
        suite::RecordStore fresh(files, kName, kMagic);
        files.files[kName] = BytesOf(Rec(5));
        files.held[kName] = -1;
        Record record{};
        fresh.Load(kFallback, record);
        files.held.clear();
        if (c.then)
            files.files[kName] = *c.then;
        else
            files.files.erase(kName);
        Record read = Rec(0xEE);
        const StoreResult r = fresh.Save(Rec(8), read);
        EXPECT_EQ(r.error, SaveError::None);
        EXPECT_FALSE(r.filled);
        EXPECT_EQ(File(kName), BytesOf(Rec(8)));
        EXPECT_EQ(File(kBad), c.bad);
    }
}

TEST_F(RecordStoreTest, ALoadAfterResumeCatchesUpWithAFileHeldAtStartUp) {
    files.files[kName] = BytesOf(Rec(5));
    files.held[kName] = -1;
    Record record{};
    store.Load(kFallback, record, OpenWait::AtStartUp);
    files.held.clear();
    const StoreResult r = store.Load(kFallback, record);
    EXPECT_TRUE(r.filled);
    EXPECT_TRUE(r.caughtUp);
    EXPECT_EQ(record, Rec(5));
    EXPECT_FALSE(store.Load(kFallback, record).caughtUp) << "only once";
}

// "TavWin.dat" linked to a device such as /dev/full: zeros for ever, and
// every write fails.
TEST_F(RecordStoreTest, AFileThatNeverEndsIsReplacedAndOnlyItsStartKept) {
    files.endless[kName] = 0;
    Record record{};
    EXPECT_EQ(store.Load(kFallback, record).error, SaveError::None) << "a device is not replaced: silent";
    EXPECT_EQ(record, kFallback);
    ASSERT_EQ(files.files.count(kBad), 1u);
    EXPECT_EQ(files.files[kBad].size(), size_t{1} << 20);
}

TEST_F(RecordStoreTest, WriteFailures) {
    Record record{};
    Record read{};
    files.temporaryFails = true;
    EXPECT_EQ(store.Load(kFallback, record).error, SaveError::None) << "no default file: silent";
    files.opensFail = files.temporaryFails = false;
    files.writesFail = true;
    EXPECT_EQ(store.Load(kFallback, record).error, SaveError::DefaultNotWritten);
    files.temporaryFails = true;
    EXPECT_EQ(store.Save(record, read).error, SaveError::NotOpened);
    files.opensFail = files.temporaryFails = false;
    EXPECT_EQ(store.Save(record, read).error, SaveError::NotWritten);
    files.writesFail = false;
    files.commitsFail = true;
    EXPECT_EQ(store.Save(record, read).error, SaveError::NotWritten);
    files.commitsFail = false;
    EXPECT_EQ(store.Save(record, read).error, SaveError::None);
}

// Every step of a save that can fail, and the program ending in the middle
// of the write: the file afterwards holds exactly its old bytes or the new
// ones, never an empty, short or mixed file, and no temporary file stays.
TEST_F(RecordStoreTest, ASaveThatFailsAtAnyStepLeavesTheOldFileOrTheNewWhole) {
    const Bytes old = Plus(BytesOf(Rec(5)), {1, 2});
    const Bytes saved = Plus(BytesOf(Rec(6)), {1, 2});
    struct Step {
        std::string what;
        void (*arrange)(tavtest::MemoryFileSystem&, size_t);
        size_t bytes;
        SaveError error;
    };
    std::vector<Step> steps = {
        {"the temporary file cannot be made", [](tavtest::MemoryFileSystem& f, size_t) { f.temporaryFails = true; },
         0, SaveError::NotOpened},
        {"the flush fails", [](tavtest::MemoryFileSystem& f, size_t) { f.commitsFail = true; }, 0,
         SaveError::NotWritten},
        {"the replace is refused", [](tavtest::MemoryFileSystem& f, size_t) { f.replaceFails = true; }, 0,
         SaveError::NotOpened},
        {"the file is held by another program", [](tavtest::MemoryFileSystem& f, size_t) { f.held["Test.dat"] = -1; },
         0, SaveError::NotOpened},
        {"all goes well", [](tavtest::MemoryFileSystem&, size_t) {}, 0, SaveError::None},
    };
    for (size_t n = 0; n <= saved.size(); ++n)
        steps.push_back({"the disk is full after " + std::to_string(n) + " bytes",
                         [](tavtest::MemoryFileSystem& f, size_t bytes) {
                             f.writesFail = true;
                             f.shortWriteBytes = bytes;
                         },
                         n, SaveError::NotWritten});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        files = tavtest::MemoryFileSystem{};
        suite::RecordStore fresh(files, kName, kMagic);
        files.files[kName] = old;
        Record record{};
        Record read{};
        ASSERT_TRUE(fresh.Load(kFallback, record).filled);
        step.arrange(files, step.bytes);
        EXPECT_EQ(fresh.Save(Rec(6), read).error, step.error);
        EXPECT_EQ(File(kName), step.error == SaveError::None ? saved : old);
        EXPECT_TRUE(files.NoTemporaryFiles());
        EXPECT_EQ(fresh.state(), step.error == SaveError::None ? suite::FileState::Current : suite::FileState::Behind);
    }

    // The program ends in the middle of the write: the file is untouched, and
    // the next start removes what the write left.
    for (size_t n = 0; n <= saved.size(); ++n) {
        files = tavtest::MemoryFileSystem{};
        files.files[kName] = old;
        {
            suite::RecordStore ending(files, kName, kMagic);
            Record record{};
            Record read{};
            ending.Load(kFallback, record);
            files.endDuringReplace = true;
            files.writesFail = true;
            files.shortWriteBytes = n;
            ending.Save(Rec(6), read);
        }
        EXPECT_EQ(File(kName), old) << n;
        EXPECT_FALSE(files.NoTemporaryFiles()) << n;
        files.endDuringReplace = false;
        files.writesFail = false;
        suite::RecordStore next(files, kName, kMagic);
        Record record{};
        EXPECT_TRUE(next.Load(kFallback, record).filled) << n;
        EXPECT_EQ(record, Rec(5)) << n;
        EXPECT_TRUE(files.NoTemporaryFiles()) << n;
    }
}

// A read that fails is no damage: nothing is replaced or copied, the load
// keeps what the program holds, and the file is read again (never written
// over) until it can be.
TEST_F(RecordStoreTest, AReadThatFailsIsNotDamage) {
    for (size_t after : {size_t{0}, size_t{3}, size_t{8}}) {
        SCOPED_TRACE(after);
        files = tavtest::MemoryFileSystem{};
        suite::RecordStore fresh(files, kName, kMagic);
        files.files[kName] = Plus(BytesOf(Rec(5)), {1});
        files.readFailsAfter[kName] = after;
        Record record = Rec(0xEE);
        const StoreResult loaded = fresh.Load(kFallback, record, OpenWait::AtStartUp);
        EXPECT_FALSE(loaded.filled);
        EXPECT_EQ(loaded.error, SaveError::None);
        EXPECT_EQ(record, Rec(0xEE));
        EXPECT_EQ(fresh.state(), suite::FileState::Waiting);
        EXPECT_EQ(File(kBad), std::nullopt);

        Record read{};
        EXPECT_EQ(fresh.Save(Rec(7), read).error, SaveError::NotOpened);
        EXPECT_FALSE(fresh.CatchUp(read).caughtUp);
        EXPECT_EQ(File(kName), Plus(BytesOf(Rec(5)), {1}));

        files.readFailsAfter.clear();  // the drive is ready again
        const StoreResult caught = fresh.CatchUp(read);
        EXPECT_TRUE(caught.caughtUp);
        EXPECT_TRUE(caught.filled);
        EXPECT_EQ(read, Rec(5));
        EXPECT_EQ(fresh.state(), suite::FileState::Current);
        EXPECT_FALSE(fresh.CatchUp(read).caughtUp) << "only once";
    }
}

// The original is replaced by the defaults only once its copy is whole; an
// older copy survives a new one that fails.
TEST_F(RecordStoreTest, ADamagedFileWhoseCopyCannotBeWrittenIsLeftAlone) {
    Bytes foreign = BytesOf(Rec(7));
    foreign[0] = 0x18;
    const Bytes older = {9, 9, 9};
    files.files[kName] = foreign;
    files.files[kBad] = older;
    files.held[kBad] = -1;  // another program holds the old copy
    Record record = Rec(0xEE);
    const StoreResult loaded = store.Load(kFallback, record, OpenWait::AtStartUp);
    EXPECT_TRUE(loaded.filled) << "the program runs on the defaults";
    EXPECT_EQ(record, kFallback);
    EXPECT_EQ(loaded.error, SaveError::DefaultNotWritten) << "told once";
    EXPECT_EQ(File(kName), foreign);
    EXPECT_EQ(File(kBad), older);

    Record read{};
    EXPECT_EQ(store.Save(Rec(8), read).error, SaveError::NotOpened);
    EXPECT_EQ(File(kName), foreign) << "no save writes over it either";
    record = Rec(8);
    EXPECT_FALSE(store.Load(kFallback, record).filled) << "a later load keeps the values held";
    EXPECT_EQ(record, Rec(8));

    files.held.clear();
    const StoreResult saved = store.Save(Rec(8), read);
    EXPECT_EQ(saved.error, SaveError::None);
    EXPECT_FALSE(saved.filled);
    EXPECT_EQ(File(kBad), foreign);
    EXPECT_EQ(File(kName), BytesOf(Rec(8)));
}

TEST(SaveErrorNotice, OneBoxPerRunOfFailuresOfAFile) {
    suite::SaveErrorNotice notice("TavWin.dat");
    const struct {
        SaveError error;
        const char* shown;  // "": nothing
    } steps[] = {
        {SaveError::NotOpened, "Error :: Can not save data (3)\nTavWin.dat"},
        {SaveError::NotOpened, ""},
        {SaveError::NotWritten, ""},
        {SaveError::None, ""},
        {SaveError::NotWritten, "Error :: Can not save data (2)\nTavWin.dat"},
        {SaveError::DefaultNotWritten, ""},
    };
    for (const auto& s : steps) EXPECT_EQ(notice.Take(s.error), s.shown) << static_cast<int>(s.error);
    notice.Clear();
    EXPECT_EQ(notice.Take(SaveError::DefaultNotWritten), "Error :: Can not save data (1)\nTavWin.dat");
}

}  // namespace
