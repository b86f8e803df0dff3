// TavFn's "TavFn.dat": what loading finds and creates, and what the next
// save writes back, for files of every shape; edits across runs; files that
// cannot be opened or written.
#include "fnkeys/UserProgramStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/MemoryFileSystem.h"

namespace {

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
        {"extra lines are ignored and dropped by the next save", Crlf(Fifteen(z)) + "extra\r\nmore\r\n",
         Fifteen(z), Crlf(Fifteen(z)) + "extra\r\nmore\r\n", Crlf(Fifteen(z))},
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
        {"a longer field is read and saved empty, the next lines stay in place",
         Crlf(Fifteen({over, "p", "t", "x"})), Fifteen({"", "p", "t", "x"}), "",
         Crlf(Fifteen({"", "p", "t", "x"}))},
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
        EXPECT_TRUE(store.Save(table));
        EXPECT_EQ(Read(), c.afterSave.empty() ? afterLoad : c.afterSave);
    }
}

// Slot B set in one run, slot Z in a later one: the file keeps B's lines,
// and empty fields stay single empty lines after any number of saves.
TEST_F(UserProgramStoreTest, EditsInLaterRunsKeepTheOtherSlots) {
    {
        UserProgramTable table;
        store.Load(table);
        table.slots[4] = {"C:\\b\\b.exe", "b.exe", "b"};
        ASSERT_TRUE(store.Save(table));
    }
    for (int run = 0; run < 3; ++run) {
        UserProgramTable table;
        store.Load(table);
        table.slots[0] = {"C:\\z\\z.exe", "z.exe", "z"};
        ASSERT_TRUE(store.Save(table));
    }
    EXPECT_EQ(Read(), Crlf({"C:\\z\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "", "C:\\b\\b.exe",
                            "b.exe", "b"}));
}

TEST_F(UserProgramStoreTest, FieldsOutsideTheLineRuleAreStoredAsTheyReadBack) {
    UserProgramTable table;
    table.slots[0] = {"C:\\a.exe\r\nC:\\evil.exe", "a.exe\r", std::string(1024, 't')};
    table.slots[1] = {std::string("x\0y", 3), "in\rner", "two\nlines"};
    ASSERT_TRUE(store.Save(table));
    EXPECT_EQ(Read(), Crlf(Fifteen({"C:\\a.exe", "a.exe", "", "x", "in\rner", "two"})));
    UserProgramTable again;
    store.Load(again);
    EXPECT_EQ(FieldsOf(again), Fifteen({"C:\\a.exe", "a.exe", "", "x", "in\rner", "two"}));
}

TEST_F(UserProgramStoreTest, AFileThatCannotBeOpenedOrWrittenIsPassedOverSilently) {
    files.failingModes = {"rb", "wb"};
    UserProgramTable table;
    table.slots[1].filename = "stale";
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({}));
    EXPECT_EQ(files.opened, (std::vector<std::string>{"rb", "wb"})) << "the default file was tried";
    table.slots[0] = {"C:\\z.exe", "z.exe", "z"};
    EXPECT_FALSE(store.Save(table));
    EXPECT_EQ(table.slots[0].process, "z.exe") << "memory keeps the user's input";
    EXPECT_EQ(Read(), std::nullopt);

    files.failingModes.clear();
    files.writesFail = true;
    EXPECT_FALSE(store.Save(table)) << "a write that does not reach the file";
    EXPECT_TRUE(files.unexpectedModes.empty());
}

TEST_F(UserProgramStoreTest, AFileThatExistsButCannotBeOpenedIsNeitherReplacedNorWrittenOver) {
    Write(Crlf(Fifteen({"C:\\a.exe", "a.exe", "a"})));
    const auto stored = Read();
    files.failingModes = {"rb"};
    UserProgramTable table;
    store.Load(table);
    EXPECT_EQ(FieldsOf(table), Fifteen({}));
    table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
    files.failingModes.clear();
    EXPECT_FALSE(store.Save(table)) << "slot Z would be lost";
    EXPECT_EQ(Read(), stored);

    store.Load(table);
    EXPECT_EQ(table.slots[0].filename, "C:\\a.exe");
    table.slots[1] = {"C:\\x.exe", "x.exe", "x"};
    EXPECT_TRUE(store.Save(table));
    EXPECT_EQ(Read(), Crlf(Fifteen({"C:\\a.exe", "a.exe", "a", "C:\\x.exe", "x.exe", "x"})));
}

}  // namespace
