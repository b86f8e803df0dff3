// The fields "Open" fills from a chosen file, and the file taken from the
// file dialog's answer.
#include "fnkeys/ChosenFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// The name starts after the last slash of either kind, and the title is that name up to its last
// dot: "my.tool.v2.exe" gives "my.tool.v2", while ".hidden" gives an empty title because its only
// dot comes first.
TEST(ChosenFile, FieldsOfAChosenPath) {
    const struct {
        const char* path;
        const char* process;
        const char* title;
    } cases[] = {
        {"C:\\Tools\\calc.exe", "calc.exe", "calc"},
        {"C:\\Tools\\README", "README", "README"},                       // no dot: the whole name
        {"C:\\Tools\\my.tool.v2.exe", "my.tool.v2.exe", "my.tool.v2"},  // only the last extension
        {"C:\\Program Files\\Some App\\app.exe", "app.exe", "app"},
        {"C:\\dir.d\\noext", "noext", "noext"},                          // a dot in the folder
        {"C:\\Tools\\.hidden", ".hidden", ""},
        {"C:\\Tools\\trailing.", "trailing.", "trailing"},
        {"C:/unix/style.bat", "style.bat", "style"},
        {"plain.exe", "plain.exe", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fnkeys::ChosenFile f = fnkeys::DescribeChosenFile(c.path);
        // The path comes back unchanged, so the forward slashes of "C:/unix/style.bat" stay.
        EXPECT_EQ(f.filename, c.path);
        EXPECT_EQ(f.process, c.process);
        EXPECT_EQ(f.title, c.title);
    }
}

// Folder and first name are joined with one backslash; "C:\" already ends in one, so none is added
// there.
TEST(ChosenFile, FirstFileOfTheDialogsAnswer) {
    const struct {
        const char* what;
        // A std::string built from s literals, since a const char* would end at the first zero and
        // lose the names after the folder; the suffix counts each written \0.
        std::string buffer;
        const char* path;
    } cases[] = {
        {"one file", "C:\\Tools\\a.exe\0\0\0\0"s, "C:\\Tools\\a.exe"},
        {"several files: folder then names", "C:\\Tools\0a.exe\0b.exe\0\0"s, "C:\\Tools\\a.exe"},
        {"several files in a drive's root", "C:\\\0a.exe\0b.exe\0\0"s, "C:\\a.exe"},
        {"no terminating zero", "C:\\x.exe"s, "C:\\x.exe"},
        {"one zero at the very end", "C:\\x.exe\0"s, "C:\\x.exe"},
        {"empty answer", "\0\0"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fnkeys::FirstChosenPath(c.buffer), c.path);
    }
}

}  // namespace
