// Where the video program is found: its registration, then Movie Maker's
// folder under the Program Files folders, and never the current folder.
#include "camera/VideoProgramSearch.h"

#include <gtest/gtest.h>

#include "FakeProgramPlaces.h"

namespace {

using camera::RegistryHive;
using camera::RegistryText;
using camera_fakes::FakeProgramPlaces;

constexpr char kMovieMaker[] = "C:\\Program Files\\Movie Maker\\moviemk.exe";
constexpr char kOther[] = "D:\\Video Tools\\moviemk.exe";

struct SearchCase {
    const char* what;
    std::optional<RegistryText> user;
    std::optional<RegistryText> machine;
    std::vector<std::string> programFiles;
    std::set<std::string> files;
    std::optional<std::string> expected;
};

RegistryText Plain(const std::string& text) { return RegistryText{text, false}; }
RegistryText Expandable(const std::string& text) { return RegistryText{text, true}; }

TEST(VideoProgramSearch, FindsTheProgramOnlyWhereItIsInstalled) {
    // Every case also holds a planted copy in the current folder, which a
    // search of the current folder would find.
    const std::string planted = "moviemk.exe";
    const std::vector<std::string> programFiles{"C:\\Program Files"};
    const SearchCase cases[] = {
        {"machine registration", std::nullopt, Plain(kOther), programFiles, {kOther, kMovieMaker}, kOther},
        {"user registration", Plain(kOther), std::nullopt, programFiles, {kOther}, kOther},
        {"the user's registration before the machine's", Plain(kOther), Plain(kMovieMaker), {},
         {kOther, kMovieMaker}, kOther},
        {"quoted, spaces kept inside", std::nullopt, Plain(std::string("\"") + kOther + "\""), {}, {kOther}, kOther},
        {"quoted with blanks around and arguments after", std::nullopt,
         Plain(std::string("  \"") + kOther + "\" /record "), {}, {kOther}, kOther},
        {"blanks around an unquoted path", std::nullopt, Plain(std::string("\t") + kOther + "  "), {}, {kOther},
         kOther},
        {"expandable string", std::nullopt, Expandable("%ProgramFiles%\\Movie Maker\\moviemk.exe"), {},
         {kMovieMaker}, kMovieMaker},
        {"expandable and quoted", std::nullopt, Expandable("\"%ProgramFiles%\\Movie Maker\\moviemk.exe\""), {},
         {kMovieMaker}, kMovieMaker},
        {"a plain string's percent signs are its own", std::nullopt,
         Plain("%ProgramFiles%\\Movie Maker\\moviemk.exe"), {}, {kMovieMaker}, std::nullopt},
        {"an expansion that fails", std::nullopt, Expandable("%NoSuchFolder%\\moviemk.exe"), {}, {kMovieMaker},
         std::nullopt},
        {"a UNC path", std::nullopt, Plain("\\\\server\\tools\\moviemk.exe"), {},
         {"\\\\server\\tools\\moviemk.exe"}, "\\\\server\\tools\\moviemk.exe"},
        {"forward slashes", std::nullopt, Plain("C:/Tools/moviemk.exe"), {}, {"C:/Tools/moviemk.exe"},
         "C:/Tools/moviemk.exe"},
        {"registration of a missing file: the program folder", std::nullopt, Plain(kOther), programFiles,
         {kMovieMaker}, kMovieMaker},
        {"a missing user file: the machine's", Plain(kOther), Plain(kMovieMaker), {}, {kMovieMaker}, kMovieMaker},
        {"registration by file name alone", std::nullopt, Plain("moviemk.exe"), {}, {}, std::nullopt},
        {"quoted file name alone", Plain("\"moviemk.exe\""), std::nullopt, {}, {}, std::nullopt},
        {"path relative to the current folder", std::nullopt, Plain(".\\moviemk.exe"), {}, {}, std::nullopt},
        {"path relative to the drive's current folder", std::nullopt, Plain("C:moviemk.exe"), {}, {}, std::nullopt},
        {"path from the current drive's root", std::nullopt, Plain("\\Movie Maker\\moviemk.exe"), {}, {},
         std::nullopt},
        {"empty value", std::nullopt, Plain(""), {}, {}, std::nullopt},
        {"blanks only", std::nullopt, Plain("   "), {}, {}, std::nullopt},
        {"quote never closed", std::nullopt, Plain(std::string("\"") + kOther), {}, {kOther}, std::nullopt},
        {"empty quotes", std::nullopt, Plain("\"\""), {}, {}, std::nullopt},
        {"program folder", std::nullopt, std::nullopt, programFiles, {kMovieMaker}, kMovieMaker},
        {"program folder given with a trailing separator", std::nullopt, std::nullopt, {"C:\\Program Files\\"},
         {kMovieMaker}, kMovieMaker},
        {"the second Program Files folder", std::nullopt, std::nullopt,
         {"C:\\Program Files (x86)", "", "C:\\Program Files"}, {kMovieMaker}, kMovieMaker},
        {"a Program Files folder that is not a full path", std::nullopt, std::nullopt, {"Program Files"},
         {"Program Files\\Movie Maker\\moviemk.exe"}, std::nullopt},
        {"nothing installed", std::nullopt, std::nullopt, programFiles, {}, std::nullopt},
        {"nothing registered and no Program Files folder", std::nullopt, std::nullopt, {}, {}, std::nullopt},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProgramPlaces places;
        if (c.user) places.appPaths[RegistryHive::User] = *c.user;
        if (c.machine) places.appPaths[RegistryHive::Machine] = *c.machine;
        places.environment["ProgramFiles"] = "C:\\Program Files";
        places.programFiles = c.programFiles;
        places.files = c.files;
        places.files.insert(planted);
        places.files.insert(".\\moviemk.exe");
        EXPECT_EQ(camera::FindVideoProgram(places), c.expected);
        for (const std::string& path : places.looked)
            EXPECT_TRUE(camera::IsFullPath(path)) << "looked for " << path;
    }
}

TEST(VideoProgramSearch, FullPaths) {
    const struct {
        const char* path;
        bool full;
    } cases[] = {
        {"C:\\moviemk.exe", true},   {"c:/x/moviemk.exe", true},  {"\\\\server\\share\\m.exe", true},
        {"\\\\?\\C:\\m.exe", true},  {"moviemk.exe", false},      {"C:moviemk.exe", false},
        {"\\moviemk.exe", false},    {"\\\\\\m.exe", false},      {"..\\moviemk.exe", false},
        {"1:\\moviemk.exe", false},  {"C:", false},               {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(camera::IsFullPath(c.path), c.full) << c.path;
}

TEST(VideoProgramSearch, FolderOfAFullPath) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Program Files\\Movie Maker\\moviemk.exe", "C:\\Program Files\\Movie Maker"},
        {"C:\\moviemk.exe", "C:\\"},
        {"C:/Tools/moviemk.exe", "C:/Tools"},
        {"\\\\server\\tools\\moviemk.exe", "\\\\server\\tools"},
    };
    for (const auto& c : cases) EXPECT_EQ(camera::FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
