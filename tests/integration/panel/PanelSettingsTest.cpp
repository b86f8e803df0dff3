// "TavWin.dat" as the running panel treats it: missing, short, foreign
// (kept as "TavWin.dat.bad"), out-of-range and longer files, files it
// cannot write (the message boxes appear, once per run of failures, and are
// dismissed here), and a file another program holds while the panel starts
// or while the machine goes to sleep.
#include <gtest/gtest.h>

#include "PanelSupport.h"
#include "SimulatedController.h"

using namespace panel_test;

namespace {

using Bytes = std::vector<uint8_t>;

// Start-up is past loading the settings once the link label shows its first
// connect attempt.
bool WaitForStartUp(Panel& panel) {
    return harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM-EO"; }, 10000);
}

// The record every save writes: reserved words 40 and 44 are 0.
Bytes SavedForm(Bytes record) {
    for (size_t i = 40; i < 48; ++i) record[i] = 0;
    return record;
}

TEST(PanelSettings, MissingShortOrForeignFileIsReplacedByTheDefaultAtStartUp) {
    Bytes foreign = DefaultSettings();
    foreign[3] = 0x21;
    const struct {
        const char* what;
        bool present;
        Bytes content;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"100 bytes", true, Bytes(100, 0x17)},
        {"foreign magic", true, foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFolder folder;
        if (c.present) {
            ASSERT_TRUE(WriteFileBytes(folder.file("TavWin.dat"), c.content));
        }
        Panel panel(folder);
        ASSERT_TRUE(panel.Start());
        ASSERT_TRUE(WaitForStartUp(panel));
        EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr);
        EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat")), DefaultSettings());
        // What a damaged file held is kept for the user; an empty one holds
        // nothing.
        EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat.bad")), c.content);
    }
}

TEST(PanelSettings, OutOfRangeFieldsFallBackAndTheRestIsKept) {
    PanelFolder folder;
    const Bytes file = SettingsWith({
        {8, 0x800000C8u},   // brightness 200: out of range
        {12, 1u},           // speed mode without the set flag
        {16, 0x80000001u},  // WAN on: kept
        {32, 0x80000001u},  // camera on: kept
        {56, 0x80000009u},  // usage upper limit 9: out of range
        {68, 0x80000003u},  // display-mode mask: kept
        {72, 0x80000004u},  // colour quality 4: out of range
    });
    Bytes longer = file;
    longer.resize(300, 0x5A);
    ASSERT_TRUE(WriteFileBytes(folder.file("TavWin.dat"), longer));
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(WaitForStartUp(panel));
    EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat")), longer) << "a good file is only read";

    ASSERT_EQ(panel.ExitFromTray(), 1u);
    const Bytes saved = ReadFileBytes(folder.file("TavWin.dat"));
    ASSERT_EQ(saved.size(), 300u) << "the save updates in place";
    Bytes expected = SavedForm(SettingsWith({
        {16, 0x80000001u},
        {32, 0x80000001u},
        {68, 0x80000003u},
    }));
    expected.resize(300, 0x5A);
    EXPECT_EQ(saved, expected);
}

// A folder named "TavWin.dat" cannot be opened as a file: loading goes on
// with the defaults silently, the exit's save reports (3).
TEST(PanelSettings, SettingsThatCannotBeOpenedReportErrorThreeAtExit) {
    PanelFolder folder;
    ASSERT_TRUE(CreateDirectoryA(folder.file("TavWin.dat").c_str(), nullptr));
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(WaitForStartUp(panel));
    harness::PumpMessages(500);
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr) << "loading stays silent";

    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuExit));
    HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Error :: Can not save data (3)\nTavWin.dat");
    EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
    DWORD code = 0;
    ASSERT_TRUE(panel.process().WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    RemoveDirectoryA(folder.file("TavWin.dat").c_str());
}

// No "TavWin.dat" yet, on a small drive that is full (a tmpfs of the test's
// fixture): the default file cannot be written whole (1), and no file is
// left (no empty one, no temporary one); the exit's save fails too (2), and
// says nothing more: one box per run of failures.
TEST(PanelSettings, FullDiskReportsErrorOneOnceAndLeavesNoFile) {
    char dir[MAX_PATH] = {};
    if (GetEnvironmentVariableA("TAV_FULL_DISK_DIR", dir, sizeof dir) == 0)
        GTEST_SKIP() << "no small drive";
    const std::string folder(dir);
    if (!FillDrive(folder + "\\filler.bin")) GTEST_SKIP() << "the drive is not small";
    {
        Panel panel{folder};
        ASSERT_TRUE(panel.Start(15000, false));  // the message box holds the start-up
        HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
        ASSERT_NE(box, nullptr);
        const std::string text = MessageBoxText(box);
        EXPECT_TRUE(text == "Error :: Can not save data (1)\nTavWin.dat" ||
                    text.rfind("Driver: vsmbus.SYS is not", 0) == 0) << text;
        EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
        if (text.rfind("Driver", 0) != 0) {
            // TavWin.exe runs from the build's program folder, which holds no driver.
            box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(MessageBoxText(box).rfind("Driver: vsmbus.SYS is not", 0), 0u) << MessageBoxText(box);
            EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
        }
        ASSERT_TRUE(WaitForStartUp(panel)) << "start-up goes on after the message";
        EXPECT_EQ(GetFileAttributesA((folder + "\\TavWin.dat").c_str()), INVALID_FILE_ATTRIBUTES)
            << "no empty file";
        EXPECT_EQ(GetFileAttributesA((folder + "\\TavWin.dat.saving~").c_str()), INVALID_FILE_ATTRIBUTES);
        const DWORD code = panel.ExitFromTray();
        EXPECT_EQ(code, 1u) << "ended without another box";
    }
    EXPECT_EQ(GetFileAttributesA((folder + "\\TavWin.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA((folder + "\\filler.bin").c_str());
}

// "TavWin.dat" held open without sharing by another program (a backup)
// while the panel starts and for a while after. The panel waits a moment,
// runs on the defaults, and neither replaces nor writes over the file; a
// change it cannot save is reported once. When the file is free, the next
// read (the panel's own retry, or the next save) keeps the brightness the
// controller reported and takes the rest of the user's settings: they reach
// the controller and the file, and saving goes on without a box.
TEST(PanelSettings, FileHeldAtStartUpIsMergedByTheFirstReadThatCan) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    PanelFolder folder;
    const Bytes user = SettingsWith({{8, 0x80000064u}, {28, 0x80000001u}});  // brightness 100, Bluetooth on
    ASSERT_TRUE(WriteFileBytes(folder.file("TavWin.dat"), user));
    HANDLE held = CreateFileA(folder.file("TavWin.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Panel panel(folder);
    ASSERT_TRUE(StartSynchronised(controller, panel));
    EXPECT_GE(controller.WaitForCommand("E1 brightness 2B", 5000), 0) << "the defaults meanwhile";
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr) << "starting without it is silent";

    // Two changes that cannot be saved: one box.
    ASSERT_TRUE(controller.SendText("@LB(60)"));
    HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Error :: Can not save data (3)\nTavWin.dat");
    EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
    ASSERT_TRUE(controller.SendText("@LB(70)"));
    harness::PumpMessages(1500);
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr) << "the same failure again: silent";

    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat")), user) << "never written over";
    controller.ClearRecords();
    ASSERT_TRUE(controller.SendText("@LB(80)"));
    EXPECT_GE(controller.WaitForCommand("E6 bluetooth 1", 10000), 0) << "the user's Bluetooth pushed";
    EXPECT_TRUE(harness::WaitFor([&] {
        const Bytes now = ReadFileBytes(folder.file("TavWin.dat"));
        return now.size() == 256 && WordAt(now, 8) == 0x80000050u && WordAt(now, 28) == 0x80000001u;
    }, 10000)) << "the reported brightness and the user's Bluetooth saved";
    EXPECT_LT(controller.WaitForCommand("E1 brightness 64", 100), 0) << "the file's older brightness is not pushed";

    ASSERT_TRUE(controller.SendText("@LB(90)"));
    EXPECT_TRUE(harness::WaitFor([&] {
        const Bytes now = ReadFileBytes(folder.file("TavWin.dat"));
        return now.size() == 256 && WordAt(now, 8) == 0x8000005Au;
    }, 5000)) << "saving goes on";
    EXPECT_EQ(WordAt(ReadFileBytes(folder.file("TavWin.dat")), 28), 0x80000001u);
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr);
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

// A backup program holds "TavWin.dat" while the machine goes to sleep: the
// change before it and the save at the suspend fail (one box). The resume
// does not step back to the older settings on the disk: it pushes the
// brightness the user chose and saves it once the file is free.
TEST(PanelSettings, ResumeAfterASaveThatFailedPushesAndSavesTheSettingsHeld) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(StartSynchronised(controller, panel));
    ASSERT_TRUE(controller.SendText("@LB(60)"));
    ASSERT_TRUE(harness::WaitFor([&] {
        const Bytes now = ReadFileBytes(folder.file("TavWin.dat"));
        return now.size() == 256 && WordAt(now, 8) == 0x8000003Cu;
    }, 5000));

    HANDLE held = CreateFileA(folder.file("TavWin.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(controller.SendText("@LB(90)"));
    HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Error :: Can not save data (3)\nTavWin.dat");
    EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(panel.wnd(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0, SMTO_ABORTIFHUNG, 5000,
                                    &result));
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr) << "the same failure again: silent";
    CloseHandle(held);
    EXPECT_EQ(WordAt(ReadFileBytes(folder.file("TavWin.dat")), 8), 0x8000003Cu) << "the older brightness on disk";

    controller.ClearRecords();
    ASSERT_TRUE(SendMessageTimeoutA(panel.wnd(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, SMTO_ABORTIFHUNG,
                                    5000, &result));
    EXPECT_GE(controller.WaitForCommand("E1 brightness 5A", 5000), 0) << "the brightness chosen is pushed";
    EXPECT_LT(controller.WaitForCommand("E1 brightness 3C", 100), 0) << "not the older one";
    EXPECT_EQ(WordAt(ReadFileBytes(folder.file("TavWin.dat")), 8), 0x8000005Au) << "saved at the resume";
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr);
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

// A resume while "TavWin.dat" has been held since start-up keeps the state
// held (the brightness reported since), never the defaults; once the file
// is free, the panel's retry merges it without waiting for a change.
TEST(PanelSettings, ResumeWhileTheFileIsHeldSinceStartUpPushesTheStateHeld) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    PanelFolder folder;
    const Bytes user = SettingsWith({{8, 0x80000064u}, {28, 0x80000001u}});  // brightness 100, Bluetooth on
    ASSERT_TRUE(WriteFileBytes(folder.file("TavWin.dat"), user));
    HANDLE held = CreateFileA(folder.file("TavWin.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Panel panel(folder);
    ASSERT_TRUE(StartSynchronised(controller, panel));
    ASSERT_TRUE(controller.SendText("@LB(60)"));
    HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Error :: Can not save data (3)\nTavWin.dat");
    EXPECT_TRUE(PressMessageBoxButton(box, IDOK));

    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(panel.wnd(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0, SMTO_ABORTIFHUNG, 5000,
                                    &result));
    controller.ClearRecords();
    ASSERT_TRUE(SendMessageTimeoutA(panel.wnd(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, SMTO_ABORTIFHUNG,
                                    5000, &result));
    EXPECT_GE(controller.WaitForCommand("E1 brightness 3C", 5000), 0) << "the brightness held is pushed";
    EXPECT_LT(controller.WaitForCommand("E1 brightness 2B", 100), 0) << "not the defaults";

    controller.ClearRecords();
    CloseHandle(held);
    EXPECT_GE(controller.WaitForCommand("E6 bluetooth 1", 15000), 0) << "the user's Bluetooth, with no change";
    EXPECT_TRUE(harness::WaitFor([&] {
        const Bytes now = ReadFileBytes(folder.file("TavWin.dat"));
        return now.size() == 256 && WordAt(now, 8) == 0x8000003Cu && WordAt(now, 28) == 0x80000001u;
    }, 5000)) << "merged and saved";
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr);
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

}  // namespace
