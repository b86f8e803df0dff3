// The programs of the release folder: each one's version resource says the
// version its About box shows. The About box (dialog 100) is made from the
// program's own resources, loaded as data, so no program has to run.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

std::string ReleaseDir() {
    char dir[MAX_PATH] = {};
    GetEnvironmentVariableA("TAV_RELEASE_DIR", dir, sizeof dir);
    return dir;
}

struct Program {
    const char* name;
    // What the About box writes before the version ("TavWin v" for
    // "TavWin v1.42"); nullptr for a program without an About box.
    const char* aboutPrefix;
};

const Program kPrograms[] = {
    {"TavWin", "TavWin v"},     {"TavCam", "TavCam v"},   {"TavTimer", "TavTimer v"},
    {"TavFn", "TavFn v"},       {"TavBat", "TavBat v"},   {"RudTscCb", "RudTscCb Version "},
    {"TavMsg", nullptr},        {"TavCtl", nullptr},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// How the suite shows a file version: 1.4.2.0 as "1.42", 1.4.12.0 as "1.412".
std::string ShownVersion(DWORD high, DWORD low) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u%u", static_cast<unsigned>(HIWORD(high)),
                  static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)));
    return text;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL CALLBACK CollectText(HWND wnd, LPARAM l) {
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    reinterpret_cast<std::vector<std::string>*>(l)->push_back(text);
    return TRUE;
}

struct AboutBox {
    bool found = false;
    std::string caption;
    std::vector<std::string> texts;  // of its controls
    std::string menuText;            // string 101, the system-menu entry
};

AboutBox ReadAboutBox(const std::string& path) {
    AboutBox about;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return about;
    if (FindResourceA(module, MAKEINTRESOURCEA(100), reinterpret_cast<LPCSTR>(RT_DIALOG))) {
        HWND box = CreateDialogParamA(module, MAKEINTRESOURCEA(100), nullptr, QuietDialogProc, 0);
        if (box) {
            about.found = true;
            char caption[256] = {};
            GetWindowTextA(box, caption, sizeof caption);
            about.caption = caption;
            EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&about.texts));
            DestroyWindow(box);
        }
    }
    char menuText[256] = {};
    if (LoadStringA(module, 101, menuText, sizeof menuText) > 0) about.menuText = menuText;
    FreeLibrary(module);
    return about;
}

class ReleaseProgram : public ::testing::TestWithParam<Program> {};

TEST_P(ReleaseProgram, VersionResourceMatchesTheAboutBox) {
    const Program& program = GetParam();
    ASSERT_FALSE(ReleaseDir().empty()) << "TAV_RELEASE_DIR";
    const std::string path = ReleaseDir() + "\\" + program.name + ".exe";
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;

    DWORD high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(path, high, low)) << program.name << " has a version resource";

    const AboutBox about = ReadAboutBox(path);
    if (!program.aboutPrefix) {
        EXPECT_FALSE(about.found) << program.name << " has no About box";
        return;
    }
    ASSERT_TRUE(about.found) << program.name << ": dialog 100";
    EXPECT_EQ(about.caption, std::string("About ") + program.name);
    const std::string expected = program.aboutPrefix + ShownVersion(high, low);
    bool shown = false;
    for (const std::string& text : about.texts) shown = shown || text == expected;
    EXPECT_TRUE(shown) << program.name << "'s About box shows \"" << expected << "\"";
    EXPECT_EQ(about.menuText, std::string("&About ") + program.name + "...");
}

// The panel's command line drives the panel of its own release: it carries
// the suite's version, which is the panel's.
TEST(ReleaseCommandLine, CarriesThePanelsVersion) {
    DWORD panelHigh = 0, panelLow = 0, high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(ReleaseDir() + "\\TavWin.exe", panelHigh, panelLow));
    ASSERT_TRUE(harness::FileVersion(ReleaseDir() + "\\TavCtl.exe", high, low));
    EXPECT_EQ(high, panelHigh);
    EXPECT_EQ(low, panelLow);
}

INSTANTIATE_TEST_SUITE_P(SuitePrograms, ReleaseProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
