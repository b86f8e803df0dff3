// "TavFn.dat" reading rules: one line per field, line ends, missing lines,
// over-long lines, and the file on disk; the lines as the file holds them,
// which agree with the fields the readers give, and the lines written back.
#include "common/UserProgramTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/UserProgramFieldOfLine.h"

using suite::ParseUserPrograms;
using suite::UserProgramTable;

namespace {

using namespace std::string_literals;

// Fifteen lines joined with `end`, each given as text.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}

std::array<std::string, 5> Filenames(const UserProgramTable& t) {
    std::array<std::string, 5> f;
    for (size_t i = 0; i < 5; ++i) f[i] = t.slots[i].filename;
    return f;
}

TEST(UserProgramTable, FifteenLinesFillFiveSlotsInOrder) {
    const std::string text =
        Lines({"C:\\Tools\\a.exe", "a.exe", "a", "", "", "", "C:\\Program Files\\c c.exe", "c c.exe",
               "c c", "", "", "", "C:\\b.bat", "b.bat", "b"});
    const UserProgramTable t = ParseUserPrograms(text);
    EXPECT_EQ(Filenames(t), (std::array<std::string, 5>{"C:\\Tools\\a.exe", "", "C:\\Program Files\\c c.exe",
                                                        "", "C:\\b.bat"}));
    EXPECT_EQ(t.slots[0].process, "a.exe");
    EXPECT_EQ(t.slots[0].title, "a");
    EXPECT_EQ(t.slots[2].process, "c c.exe");
    EXPECT_EQ(t.slots[4].title, "b");
}

TEST(UserProgramTable, LineEndsAndShortFiles) {
    const struct {
        const char* what;
        std::string text;
        std::array<std::string, 5> filenames;
    } cases[] = {
        {"empty file", "", {}},
        {"default file (15 CR LF)", Lines({"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}), {}},
        {"bare LF", Lines({"z", "p", "t", "x"}, "\n"), {"z", "x"}},
        {"mixed CR LF and LF", "z\r\np\nt\r\nx\n", {"z", "x"}},
        {"last line without line end", "z\r\np\r\nt\r\nlast", {"z", "last"}},
        {"only slot 0's filename", "z", {"z"}},
        {"file ends inside slot 2", Lines({"z", "", "", "x", "", "", "c"}), {"z", "x", "c"}},
        {"CR alone is not a line end", "a\rb\r\n\r\n\r\nx\r\n", {"a\rb", "x"}},
        {"several CRs before LF all belong to the line end", "z\r\r\n\r\n\r\nx\r\n", {"z", "x"}},
        {"CR LF CR LF is two lines", "z\r\n\r\np\r\nx\r\n", {"z", "x"}},
        {"text after a zero byte is dropped", "a\0b\r\n\r\n\r\nx\0\r\n"s, {"a", "x"}},
        {"lines after the fifteenth are ignored",
         Lines({"z", "", "", "x", "", "", "c", "", "", "v", "", "", "b", "", "", "extra", "more"}),
         {"z", "x", "c", "v", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Filenames(ParseUserPrograms(c.text)), c.filenames);
    }
}

TEST(UserProgramTable, LongLinesStayOneFieldEach) {
    const std::string max(1023, 'm');
    const std::string over(1024, 'o');
    const std::string huge(100000, 'h');
    const struct {
        const char* what;
        std::string text;
        std::array<std::string, 5> filenames;
    } cases[] = {
        {"1023 characters are kept", Lines({max, "", "", "x"}), {max, "x"}},
        {"1023 characters with CR LF", max + "\r\n\r\n\r\nx\r\n", {max, "x"}},
        {"1023 characters and a CR run before LF", max + "\r\r\r\n\r\n\r\nx\r\n", {max, "x"}},
        {"1024 characters give an empty slot, not a cut path", Lines({over, "", "", "x"}), {"", "x"}},
        {"1022 characters and two CRs inside the text", std::string(1022, 'a') + "\r\rb\r\n\r\n\r\nx\r\n",
         {"", "x"}},
        {"a huge line is consumed whole", Lines({"z", huge, "", "x"}), {"z", "x"}},
        {"a huge process line does not shift the next slot", Lines({"z", "", huge, "x", huge, huge, "c"}),
         {"z", "x", "c"}},
        {"long last line without line end", Lines({"z", "", "", "x", "", ""}) + over, {"z", "x", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Filenames(ParseUserPrograms(c.text)), c.filenames);
    }
}

TEST(UserProgramTable, FedInPiecesGivesTheSameTable) {
    const std::string text = Lines({"C:\\a.exe", "a.exe", "a", "x\r", "", "", "", "", "", "", "", "",
                                    std::string(2000, 'q'), "", ""}) + "tail";
    const UserProgramTable whole = ParseUserPrograms(text);
    for (size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
        suite::UserProgramReader reader;
        for (size_t i = 0; i < text.size(); i += piece) reader.Feed(std::string_view(text).substr(i, piece));
        const UserProgramTable t = reader.Finish();
        EXPECT_EQ(Filenames(t), Filenames(whole)) << piece;
        EXPECT_EQ(t.slots[0].title, whole.slots[0].title) << piece;
    }
    EXPECT_EQ(whole.slots[1].filename, "x") << "every CR right before the LF ends the line";
}

std::vector<std::string> Split(std::string_view text, size_t piece = 0) {
    suite::UserProgramLineSplitter splitter;
    if (piece == 0) piece = text.size() + 1;
    for (size_t i = 0; i < text.size(); i += piece) splitter.Feed(text.substr(i, piece));
    return splitter.Finish().lines;
}

TEST(UserProgramLines, SplitByTheReadersLineRuleAndGiveTheReadersFields) {
    const std::string over(1024, 'o');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF and bare LF", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a CR run before LF is the line end", "a\r\r\r\nb\n", {"a", "b"}},
        {"a CR inside a line is text", "a\rb\r\n", {"a\rb"}},
        {"last line without an end", "a\r\nlast", {"a", "last"}},
        {"last line of CRs only", "a\r\n\r\r", {"a", ""}},
        {"zero bytes are kept", "a\0b\r\n"s, {"a\0b"s}},
        {"long lines are kept whole", over + "\r\n", {over}},
        {"lines past the fifteenth", Lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                            "15", "16", "17"}),
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t piece : {0u, 1u, 2u, 5u}) EXPECT_EQ(Split(c.text, piece), c.lines) << piece;
        const UserProgramTable read = ParseUserPrograms(c.text);
        const std::vector<std::string> lines = Split(c.text);
        for (size_t slot = 0; slot < 5; ++slot) {
            const size_t line = slot * 3;
            const std::string field = line < lines.size() ? tavtest::UserProgramFieldOfLine(lines[line]) : "";
            EXPECT_EQ(field, read.slots[slot].filename) << slot;
        }
    }
}

TEST(UserProgramLines, WhatIsNotKeptMakesTheLinesIncomplete) {
    suite::UserProgramLineSplitter big;
    const std::string line(1000, 'x');
    size_t fed = 0;
    while (fed <= suite::kUserProgramKeptMax) {
        big.Feed(line + "\r\n");
        fed += line.size();
    }
    EXPECT_TRUE(big.Overflowed());
    const suite::UserProgramLines kept = big.Finish();
    EXPECT_FALSE(kept.complete);
    EXPECT_EQ(kept.lines.size(), suite::kUserProgramKeptMax / line.size()) << "whole lines only";

    suite::UserProgramLineSplitter many;
    many.Feed(std::string(suite::kUserProgramKeptLinesMax + 1, '\n'));
    const suite::UserProgramLines manyKept = many.Finish();
    EXPECT_FALSE(manyKept.complete);
    EXPECT_EQ(manyKept.lines.size(), suite::kUserProgramKeptLinesMax);

    suite::UserProgramLineSplitter small;
    small.Feed(std::string(suite::kUserProgramKeptLinesMax, '\n'));
    EXPECT_TRUE(small.Finish().complete);
}

TEST(UserProgramLines, WrittenBackKeepsUneditedFieldsAsTheFileHeldThem) {
    const std::string longLine(2000, 'L');
    const std::string text =
        Lines({longLine, "p\0hidden"s, "t", "C:\\x.exe", "x.exe", "x", "", "", "", "", "", "", "", "", ""}) + "tail";
    suite::UserProgramLineSplitter splitter;
    splitter.Feed(text);
    const suite::UserProgramLines kept = splitter.Finish();
    const UserProgramTable read = ParseUserPrograms(text);
    UserProgramTable table = read;
    table.slots[1].filename = "C:\\new.exe\r\nC:\\evil.exe";  // edited: storable form
    table.slots[2].title = "c";
    const std::vector<std::string> lines = suite::UserProgramLinesFor(table, read, kept);
    const std::vector<std::string> expected = {longLine, "p\0hidden"s, "t", "C:\\new.exe", "x.exe", "x", "", "",
                                               "c", "", "", "", "", "", "", "tail"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(suite::JoinUserProgramLines({"a", ""}), "a\r\n\r\n");
    // Fewer lines than fields: the missing ones are written empty.
    EXPECT_EQ(suite::UserProgramLinesFor(UserProgramTable{}, UserProgramTable{}, suite::UserProgramLines{}),
              std::vector<std::string>(15));
}

class UserProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavfn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/TavFn.dat";
    }
    void TearDown() override {
        std::remove(path.c_str());
        std::remove(dir.c_str());
    }
    std::string dir, path;
    suite::StdFileSystem files;
};

TEST_F(UserProgramFileTest, MissingFileEmptiesTheTableAndIsNotCreated) {
    UserProgramTable t;
    t.slots[3].filename = "old";
    EXPECT_FALSE(suite::LoadUserProgramFile(files, path.c_str(), t));
    EXPECT_EQ(Filenames(t), (std::array<std::string, 5>{}));
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST_F(UserProgramFileTest, FileOnDiskIsReadBytewise) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = Lines({"C:\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "",
                                    "C:\\b.exe", "b.exe", "b"});
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    UserProgramTable t;
    EXPECT_TRUE(suite::LoadUserProgramFile(files, path.c_str(), t));
    EXPECT_EQ(Filenames(t), (std::array<std::string, 5>{"C:\\z.exe", "", "", "", "C:\\b.exe"}));
}

}  // namespace
