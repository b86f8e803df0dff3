// TavFn's "TavFn.dat": what loading finds and creates, and what the next
// save writes back, for files of every shape; what TavFn does not show kept
// across saves; edits across runs; files held by another program, files too
// big to keep, and files that cannot be opened or written.
#include "fnkeys/UserProgramStore.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/MemoryFileSystem.h"

namespace {

using suite::SaveError;
using suite::UserProgramTable;
using Fields = std::vector<std::string>;  // the fifteen fields in line order

std::string Crlf(const Fields& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

Fields FieldsOf(const UserProgramTable& t) {
    Fields f;
    for (const auto& s : t.slots) f.insert(f.end(), {s.filename, s.process, s.title});
    return f;
}

// Fifteen fields: the given ones first, the rest empty.
Fields Fifteen(Fields given) {
    given.resize(15);
    return given;
}

const std::string kDefaultFile = Crlf(Fifteen({}));

class UserProgramStoreTest : public ::testing::Test {
protected:
    void Write(const std::string& bytes) { files.files[kName].assign(bytes.begin(), bytes.end()); }
    std::optional<std::string> Read() const {
        const auto found = files.files.find(kName);
        if (found == files.files.end()) return std::nullopt;
        return std::string(found->second.begin(), found->second.end());
    }
    static constexpr const char* kName = "TavFn.dat";
    tavtest::MemoryFileSystem files;
    fnkeys::UserProgramStore store{files};
};

TEST_F(UserProgramStoreTest, LoadThenSaveForFilesOfEveryShape) {
    const std::string over(1024, 'o');
    const std::string max(1023, 'm');
    const Fields z = {"C:\\Tools\\z.exe", "z.exe", "z"};
    const struct {
        const char* what;
        std::optional<std::string> before;  // nullopt: no file
        Fields loaded;                      // the fifteen fields after loading
        std::string afterLoad;              // the file after loading ("": as it was)
        std::string afterSave;              // after saving the loaded table ("": as after loading)
    } cases[] = {
        {"no file: the 30-byte default is created", std::nullopt, Fifteen({}), kDefaultFile, kDefaultFile},
        {"the default file", kDefaultFile, Fifteen({}), kDefaultFile, kDefaultFile},
        {"an empty file", "", Fifteen({}), "", kDefaultFile},
        {"a full file is written back as it was",
         Crlf(Fifteen({"C:\\Tools\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe",
                       "b"})),
         Fifteen({"C:\\Tools\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe", "b"}),
         "", ""},
        {"extra lines are not shown and stay", Crlf(Fifteen(z)) + "extra\r\nmore\r\n", Fifteen(z), "", ""},
        {"extra lines get CR LF ends, a last one without an end too", Crlf(Fifteen(z)) + "extra\nmore",
         Fifteen(z), "", Crlf(Fifteen(z)) + "extra\r\nmore\r\n"},
        {"a last line without line end is taken whole",
         Crlf({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe"}) + "b",
         Fifteen({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe", "b"}), "",
         Crlf(Fifteen({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe", "b"}))},
        {"bare LF line ends become CR LF", "C:\\z.exe\nz.exe\nz\n", Fifteen({"C:\\z.exe", "z.exe", "z"}), "",
         Crlf(Fifteen({"C:\\z.exe", "z.exe", "z"}))},
        {"a short file gives empty fields and grows to fifteen lines", "C:\\z.exe\r\n",
         Fifteen({"C:\\z.exe"}), "", Crlf(Fifteen({"C:\\z.exe"}))},
        {"spaces are kept exactly", Crlf(Fifteen({" C:\\My Tools\\a b.exe ", "a b.exe", "a b"})),
         Fifteen({" C:\\My Tools\\a b.exe ", "a b.exe", "a b"}), "", ""},
        {"a 1023-character field is kept", Crlf(Fifteen({max, "p", "t"})), Fifteen({max, "p", "t"}), "", ""},
        {"a longer field reads empty and is kept as it was, the next lines in place",
         Crlf(Fifteen({over, "p", "t", "x"})), Fifteen({"", "p", "t", "x"}), "", ""},
        {"text after a zero byte is not shown and is kept", Crlf(Fifteen({std::string("C:\\a.exe\0old", 12), "a.exe"})),
         Fifteen({"C:\\a.exe", "a.exe"}), "", ""},
        {"CRs before a line end go, CRs inside a line stay", "C:\\z.exe\r\r\nz\r.exe\r\n",
         Fifteen({"C:\\z.exe", "z\r.exe"}), "", Crlf(Fifteen({"C:\\z.exe", "z\r.exe"}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.files.clear();
        if (c.before) Write(*c.before);
        UserProgramTable table;
        table.slots[2].filename = "stale";
        store.Load(table);
        EXPECT_EQ(FieldsOf(table), c.loaded);
        const std::string& afterLoad = c.afterLoad.empty() && c.before ? *c.before : c.afterLoad;
        EXPECT_EQ(Read(), afterLoad) << "loading changes no file that exists";
        EXPECT_EQ(FieldsOf(store.stored()), c.loaded);
        EXPECT_EQ(store.Save(table).error, SaveError::None);
        EXPECT_EQ(Read(), c.afterSave.empty() ? afterLoad : c.afterSave);
        EXPECT_EQ(FieldsOf(suite::ParseUserPrograms(*Read())), c.loaded) << "the readers see what they saw";
    }
}

// Slot B set in one run, slot Z in a later one: the file keeps B's lines,
// and empty fields stay single empty lines after any number of saves.
TEST_F(UserProgramStoreTest, EditsInLaterRunsKeepTheOtherSlots) {
    {
        UserProgramTable table;
        store.Load(table);
        table.slots[4] = {"C:\\b\\b.exe", "b.exe", "b"};
        ASSERT_EQ(store.Save(table).error, SaveError::None);
    }
    for (int run = 0; run < 3; ++run) {
        UserProgramTable table;
        store.Load(table);
        table.slots[0] = {"C:\\z\\z.exe", "z.exe", "z"};
        ASSERT_EQ(store.Save(table).error, SaveError::None);
    }
    EXPECT_EQ(Read(), Crlf({"C:\\z\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "", "C:\\b\\b.exe",
                            "b.exe", "b"}));
}

TEST_F(UserProgramStoreTest, FieldsOutsideTheLineRuleAreStoredAsTheyReadBack) {
    UserProgramTable table;
    table.slots[0] = {"C:\\a.exe\r\nC:\\evil.exe", "a.exe\r", std::string(1024, 't')};
    table.slots[1] = {std::string("x\0y", 3), "in\rner", "two\nlines"};
    ASSERT_EQ(store.Save(table).error, SaveError::None);
    EXPECT_EQ(Read(), Crlf(Fifteen({"C:\\a.exe", "a.exe", "", "x", "in\rner", "two"})));
    UserProgramTable again;
    store.Load(again);
    EXPECT_EQ(FieldsOf(again), Fifteen({"C:\\a.exe", "a.exe", "", "x", "in\rner", "two"}));
}

TEST_F(UserProgramStoreTest, AFileThatCannotBeOpenedOrWrittenIsReportedAndMemoryKeepsTheInput) {
    files.opensFail = files.temporaryFails = true;
    UserProgramTable table;
    table.slots[1].filename = "stale";
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({}));
    EXPECT_EQ(files.opened, (std::vector<std::string>{"rb", "replace TavFn.dat"})) << "the default file was tried";
    EXPECT_TRUE(files.waits.empty()) << "no file: nothing to wait for";
    table.slots[0] = {"C:\\z.exe", "z.exe", "z"};
    EXPECT_EQ(store.Save(table).error, SaveError::NotOpened);
    EXPECT_EQ(table.slots[0].process, "z.exe") << "memory keeps the user's input";
    EXPECT_EQ(store.stored().slots[0].process, "") << "not stored";
    EXPECT_EQ(Read(), std::nullopt);

    files.opensFail = files.temporaryFails = false;
    files.writesFail = true;
    EXPECT_EQ(store.Save(table).error, SaveError::NotWritten) << "a write that does not reach the file";
    EXPECT_EQ(store.stored().slots[0].process, "");
    files.writesFail = false;
    EXPECT_EQ(store.Save(table).error, SaveError::None) << "the input is written by the next save";
    EXPECT_EQ(store.stored().slots[0].process, "z.exe");
}

// The file exists but another program holds it (a backup, a virus scanner).
TEST_F(UserProgramStoreTest, AFileHeldAtStartUpIsWaitedForAMomentThenReadByTheFirstSaveThatCan) {
    const std::string file = Crlf(Fifteen({"C:\\a.exe", "a.exe", "a", "", "", "", "", "", "", "", "", "",
                                            "C:\\b.exe", "b.exe", "b"})) + "extra\r\n";
    for (int heldOpens : {3, suite::kStartUpRetries}) {
        SCOPED_TRACE(heldOpens);
        files = tavtest::MemoryFileSystem{};
        fnkeys::UserProgramStore fresh(files);
        Write(file);
        files.held[kName] = heldOpens;
        UserProgramTable table;
        fresh.Load(table);
        EXPECT_EQ(table.slots[0].filename, "C:\\a.exe") << "released within the wait";
        EXPECT_EQ(files.waits.size(), static_cast<size_t>(heldOpens));
    }

    files = tavtest::MemoryFileSystem{};
    Write(file);
    files.held[kName] = -1;
    UserProgramTable table;
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({}));
    EXPECT_EQ(files.waits, std::vector<unsigned>(suite::kStartUpRetries, suite::kStartUpRetryPauseMs));
    EXPECT_EQ(Read(), file) << "neither replaced nor written";

    // Slot X edited while the file is still held: not written, nothing lost.
    table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
    EXPECT_EQ(store.Save(table).error, SaveError::NotOpened);
    EXPECT_EQ(Read(), file);
    EXPECT_EQ(table.slots[1].process, "x.exe");

    // Released: the next save reads the file, keeps the user's edits and
    // takes the rest from it.
    files.held.clear();
    table.slots[3] = {"C:\\v.exe", "v.exe", "v"};
    const suite::StoreResult saved = store.Save(table);
    EXPECT_EQ(saved.error, SaveError::None);
    EXPECT_TRUE(saved.caughtUp);
    const Fields merged = {"C:\\a.exe", "a.exe", "a", "C:\\x.exe", "x.exe", "x", "", "", "",
                           "C:\\v.exe", "v.exe", "v", "C:\\b.exe", "b.exe", "b"};
    EXPECT_EQ(FieldsOf(table), merged);
    EXPECT_EQ(FieldsOf(store.stored()), merged);
    EXPECT_EQ(Read(), Crlf(merged) + "extra\r\n");
    EXPECT_FALSE(store.Save(table).caughtUp) << "once";
}

// A save that fails at any step, or the program ending in the middle of
// its write, leaves the file with exactly its old text or the new one (a
// probe once left "C:\Tool", which the panel read as slot Z's program).
TEST_F(UserProgramStoreTest, ASaveThatFailsAtAnyStepLeavesTheOldFileOrTheNewWhole) {
    const std::string old = Crlf(Fifteen({"C:\\Tools\\z.exe", "z.exe", "z", "", "", "", "", "", "", "C:\\v.exe",
                                          "v.exe", "v", "C:\\b.exe", "b.exe", "b"})) +
                            "16\r\n17\r\n18\r\n19\r\n20\r\n";
    UserProgramTable edited = suite::ParseUserPrograms(old);
    edited.slots[0] = {"C:\\Tools\\new.exe", "new.exe", "new"};
    const std::string next = Crlf(Fifteen({"C:\\Tools\\new.exe", "new.exe", "new", "", "", "", "", "", "",
                                           "C:\\v.exe", "v.exe", "v", "C:\\b.exe", "b.exe", "b"})) +
                             "16\r\n17\r\n18\r\n19\r\n20\r\n";
    struct Step {
        std::string what;
        std::function<void(tavtest::MemoryFileSystem&)> arrange;
        SaveError error;
    };
    std::vector<Step> steps = {
        {"no temporary file", [](tavtest::MemoryFileSystem& f) { f.temporaryFails = true; }, SaveError::NotOpened},
        {"the flush fails", [](tavtest::MemoryFileSystem& f) { f.commitsFail = true; }, SaveError::NotWritten},
        {"the replace is refused", [](tavtest::MemoryFileSystem& f) { f.replaceFails = true; }, SaveError::NotOpened},
        {"saved", [](tavtest::MemoryFileSystem&) {}, SaveError::None},
    };
    for (size_t n = 0; n <= next.size(); n += 7)
        steps.push_back({"a full disk after " + std::to_string(n) + " bytes",
                         [n](tavtest::MemoryFileSystem& f) {
                             f.writesFail = true;
                             f.shortWriteBytes = n;
                         },
                         SaveError::NotWritten});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        files = tavtest::MemoryFileSystem{};
        fnkeys::UserProgramStore fresh(files);
        Write(old);
        UserProgramTable table;
        fresh.Load(table);
        table = edited;
        step.arrange(files);
        EXPECT_EQ(fresh.Save(table).error, step.error);
        EXPECT_EQ(Read(), step.error == SaveError::None ? next : old);
        EXPECT_TRUE(files.NoTemporaryFiles());
        EXPECT_EQ(fresh.stored().slots[0].process, step.error == SaveError::None ? "new.exe" : "z.exe")
            << "the label shows what the file holds";
        EXPECT_EQ(table.slots[0].process, "new.exe") << "memory keeps the input";
    }

    // The program ends in the middle of the write: the file is untouched;
    // the next start reads it and removes what the write left.
    files = tavtest::MemoryFileSystem{};
    Write(old);
    {
        fnkeys::UserProgramStore ending(files);
        UserProgramTable table;
        ending.Load(table);
        files.endDuringReplace = true;
        files.writesFail = true;
        files.shortWriteBytes = 7;
        table = edited;
        ending.Save(table);
    }
    EXPECT_EQ(Read(), old);
    EXPECT_FALSE(files.NoTemporaryFiles());
    files.endDuringReplace = false;
    files.writesFail = false;
    fnkeys::UserProgramStore restarted(files);
    UserProgramTable table;
    restarted.Load(table);
    EXPECT_EQ(table.slots[0].filename, "C:\\Tools\\z.exe");
    EXPECT_TRUE(files.NoTemporaryFiles());
}

// A read that fails is not the end of the file: the store neither takes
// the part read nor writes the default file; it waits for the file as for
// one held at start-up, and the retry merges the user's edits with it.
TEST_F(UserProgramStoreTest, AReadThatFailsIsWaitedForAndTheRetryMergesTheEdits) {
    const std::string file = Crlf(Fifteen({"C:\\a.exe", "a.exe", "a", "", "", "", "", "", "", "", "", "",
                                            "C:\\b.exe", "b.exe", "b"}));
    Write(file);
    files.readFailsAfter[kName] = 20;
    UserProgramTable table;
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({}));
    EXPECT_EQ(store.state(), suite::FileState::Waiting);
    EXPECT_EQ(Read(), file);
    table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
    EXPECT_FALSE(store.CatchUp(table).caughtUp);
    EXPECT_EQ(store.Save(table).error, SaveError::NotOpened);
    EXPECT_EQ(Read(), file);

    files.readFailsAfter.clear();
    const suite::StoreResult caught = store.CatchUp(table);
    EXPECT_TRUE(caught.caughtUp);
    const Fields merged = {"C:\\a.exe", "a.exe", "a", "C:\\x.exe", "x.exe", "x", "", "", "",
                           "", "", "", "C:\\b.exe", "b.exe", "b"};
    EXPECT_EQ(FieldsOf(table), merged);
    EXPECT_EQ(Read(), file) << "the caller saves";
    EXPECT_EQ(store.Save(table).error, SaveError::None);
    EXPECT_EQ(Read(), Crlf(merged));
    EXPECT_FALSE(store.CatchUp(table).caughtUp) << "once";
}

TEST_F(UserProgramStoreTest, AFileHeldAtStartUpAndGoneByTheSaveIsWritten) {
    Write(Crlf(Fifteen({"C:\\a.exe", "a.exe", "a"})));
    files.held[kName] = -1;
    UserProgramTable table;
    store.Load(table);
    files.held.clear();
    files.files.erase(kName);
    table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
    const suite::StoreResult saved = store.Save(table);
    EXPECT_EQ(saved.error, SaveError::None);
    EXPECT_TRUE(saved.caughtUp);
    EXPECT_FALSE(saved.filled) << "nothing to take";
    EXPECT_EQ(Read(), Crlf(Fifteen({"", "", "", "C:\\x.exe", "x.exe", "x"})));
}

// What TavFn cannot show survives OK on another slot, and the panel's reader
// finds in the written file what it found before.
TEST_F(UserProgramStoreTest, FieldsNotEditedAreWrittenAsTheFileHeldThem) {
    const std::string longLine(1500, 'L');
    const std::string withZero("C:\\b.exe\0hidden", 16);
    Fields lines = Fifteen({longLine, "long.exe", "long", "", "", "", "", "", "", "", "", "", withZero, "b.exe"});
    lines.push_back("sixteenth");
    lines.push_back(std::string(3000, 's'));
    Write(Crlf(lines));
    UserProgramTable table;
    store.Load(table);
    const UserProgramTable panelBefore = suite::ParseUserPrograms(*Read());

    table.slots[2] = {"C:\\c.exe", "c.exe", "c"};
    ASSERT_EQ(store.Save(table).error, SaveError::None);
    Fields expected = lines;
    expected[6] = "C:\\c.exe";
    expected[7] = "c.exe";
    expected[8] = "c";
    EXPECT_EQ(Read(), Crlf(expected));
    const UserProgramTable panelAfter = suite::ParseUserPrograms(*Read());
    for (size_t slot : {0u, 1u, 3u, 4u}) {
        EXPECT_EQ(panelAfter.slots[slot].filename, panelBefore.slots[slot].filename) << slot;
        EXPECT_EQ(panelAfter.slots[slot].process, panelBefore.slots[slot].process) << slot;
    }

    // An edited field takes the storable form; a field edited back to what
    // the file shows is written as the file held it.
    table.slots[4].filename = "C:\\new.exe";
    ASSERT_EQ(store.Save(table).error, SaveError::None);
    expected[12] = "C:\\new.exe";
    EXPECT_EQ(Read(), Crlf(expected));
    table.slots[0].filename = "x";
    ASSERT_EQ(store.Save(table).error, SaveError::None);
    table.slots[0].filename = "";
    ASSERT_EQ(store.Save(table).error, SaveError::None);
    expected[0] = "";
    EXPECT_EQ(Read(), Crlf(expected)) << "once replaced, the long line is gone";
}

// More than is kept in memory: the file is copied whole beside before the
// first save drops the rest; while the copy cannot be written, nothing is.
TEST_F(UserProgramStoreTest, AFileTooBigToKeepIsCopiedBesideBeforeItIsRewritten) {
    for (bool copyFails : {false, true}) {
        SCOPED_TRACE(copyFails);
        files = tavtest::MemoryFileSystem{};
        fnkeys::UserProgramStore fresh(files);
        std::string big = Crlf(Fifteen({"C:\\a.exe", "a.exe", "a"}));
        const std::string filler(1000, 'f');
        while (big.size() <= suite::kUserProgramKeptMax + 5000) big += filler + "\r\n";
        Write(big);
        if (copyFails) {
            files.files["TavFn.dat.bad"] = {};
            files.held["TavFn.dat.bad"] = -1;
        }
        UserProgramTable table;
        fresh.Load(table);
        EXPECT_EQ(table.slots[0].filename, "C:\\a.exe");
        EXPECT_EQ(files.Text("TavFn.dat.bad"), "") << "loading copies nothing";

        table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
        if (copyFails) {
            EXPECT_EQ(fresh.Save(table).error, SaveError::NotWritten);
            EXPECT_EQ(*Read(), big) << "the lines past what is kept have no copy yet";
            EXPECT_EQ(files.Text("TavFn.dat.bad"), "");
            files.held.clear();
        }
        ASSERT_EQ(fresh.Save(table).error, SaveError::None);
        EXPECT_EQ(files.Text("TavFn.dat.bad"), big);
        // The fifteen fields, then the whole filler lines that were kept.
        const std::string written = *Read();
        const std::string fields = Crlf(Fifteen({"C:\\a.exe", "a.exe", "a", "C:\\x.exe", "x.exe", "x"}));
        ASSERT_EQ(written.compare(0, fields.size(), fields), 0);
        const std::string rest = written.substr(fields.size());
        EXPECT_GT(rest.size(), suite::kUserProgramKeptMax - 2000);
        EXPECT_LT(written.size(), big.size());
        std::string wholeLines;
        while (wholeLines.size() < rest.size()) wholeLines += filler + "\r\n";
        EXPECT_TRUE(rest == wholeLines) << "whole lines only";
        // What the save wrote is kept whole: the next save copies nothing.
        files.files.erase("TavFn.dat.bad");
        files.held.clear();
        ASSERT_EQ(fresh.Save(table).error, SaveError::None);
        EXPECT_EQ(files.files.count("TavFn.dat.bad"), 0u);
        EXPECT_EQ(*Read(), written);
    }
}

// A device that never ends (or a file beyond what any program reads):
// loading ends, the rewrite copies only so much beside.
TEST_F(UserProgramStoreTest, AFileThatNeverEndsIsReadOnlySoFar) {
    files.endless[kName] = 'x';
    UserProgramTable table;
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({})) << "one line longer than any field";
    table.slots[0] = {"C:\\z.exe", "z.exe", "z"};
    EXPECT_EQ(store.Save(table).error, SaveError::NotOpened) << "a device is not replaced";
    EXPECT_EQ(files.files["TavFn.dat.bad"].size(), suite::kUserProgramFileMax);

    UserProgramTable panelTable;
    EXPECT_TRUE(suite::LoadUserProgramFile(files, kName, panelTable));
    EXPECT_EQ(FieldsOf(panelTable), Fifteen({}));
}

}  // namespace
