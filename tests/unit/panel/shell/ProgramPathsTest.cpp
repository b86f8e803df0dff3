/*
 * Checks how a program name becomes the full path it is started from. A bare name goes to the
 * panel's own folder, the Windows folder, the system folder or the browser's full path, depending
 * on the name, while a name that already carries a drive or folder comes back unchanged. The
 * caller passes in all the locations, so the tests need no real installation.
 */
#include "panel/shell/ProgramPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramPaths, NeverTheCurrentFolder) {
    const panel::SystemLocations system{"C:\\WINDOWS", "C:\\WINDOWS\\system32",
                                        "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"};
    const std::string folder = "C:\\Program Files\\Tav";
    // explorer.exe is matched in either case and keeps the caller's spelling, and .msc consoles go
    // to the system folder. D:game.exe has no backslash, but its drive letter is enough to leave
    // it alone.
    const struct {
        const char* file;
        const char* path;
    } cases[] = {
        {"TavMsg.exe", "C:\\Program Files\\Tav\\TavMsg.exe"},
        {"TavCam.exe", "C:\\Program Files\\Tav\\TavCam.exe"},
        {"RudTscCb.exe", "C:\\Program Files\\Tav\\RudTscCb.exe"},
        {"devcon.exe", "C:\\Program Files\\Tav\\devcon.exe"},
        {"ps.bat", "C:\\Program Files\\Tav\\ps.bat"},
        {"nps.bat", "C:\\Program Files\\Tav\\nps.bat"},
        {"explorer.exe", "C:\\WINDOWS\\explorer.exe"},
        {"EXPLORER.EXE", "C:\\WINDOWS\\EXPLORER.EXE"},
        {"IEXPLORE.EXE", "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"},
        {"devmgmt.msc", "C:\\WINDOWS\\system32\\devmgmt.msc"},
        {"compmgmt.msc", "C:\\WINDOWS\\system32\\compmgmt.msc"},
        {"diskmgmt.msc", "C:\\WINDOWS\\system32\\diskmgmt.msc"},
        {"C:\\Tools\\user.exe", "C:\\Tools\\user.exe"},
        {"..\\user.exe", "..\\user.exe"},
        {"D:game.exe", "D:game.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(panel::ProgramStartPath(c.file, folder, system), c.path) << c.file;
}

TEST(ProgramPaths, FolderWithTrailingSeparator) {
    const panel::SystemLocations system{"C:\\", "C:\\system32\\", "b.exe"};
    EXPECT_EQ(panel::ProgramStartPath("TavBat.exe", "C:\\", system), "C:\\TavBat.exe");
    EXPECT_EQ(panel::ProgramStartPath("explorer.exe", "C:\\", system), "C:\\explorer.exe");
    EXPECT_EQ(panel::ProgramStartPath("a.msc", "C:\\", system), "C:\\system32\\a.msc");
}

TEST(ProgramPaths, UnknownFolderStartsNothingFromTheCurrentOne) {
    // With no location known the result is empty, not the bare name, because Windows would also
    // look for a bare name in the current folder.
    const panel::SystemLocations unknown{"", "", ""};
    EXPECT_EQ(panel::ProgramStartPath("TavMsg.exe", "", unknown), "");
    EXPECT_EQ(panel::ProgramStartPath("explorer.exe", "", unknown), "");
    EXPECT_EQ(panel::ProgramStartPath("devmgmt.msc", "", unknown), "");
    // A full path needs none of the locations, so it still works.
    EXPECT_EQ(panel::ProgramStartPath("C:\\Tools\\user.exe", "", unknown), "C:\\Tools\\user.exe");
}

}  // namespace
