// TavFn beside the real TavWin and the simulated controller: a slot edited in
// TavFn is what the panel's Fn key starts next, a "TavFn.dat" the panel
// could not read is read again by the next Fn key, and the panel's toggle
// (its button and its hot key) starts TavFn and closes it, also while the
// setting dialog is open, keeping what was confirmed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "FnKeysSupport.h"
#include "PanelSupport.h"
#include "SimulatedController.h"

using namespace fnkeys_test;
using namespace panel_test;

namespace {

constexpr int kFnZ = 'Q';  // hot keys of the user slots: Q..U for Fn+Z..Fn+B
constexpr int kFnB = 'U';
constexpr int kFnKeysHotKey = 'F';

class TavFnWithPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(controller.Plug());
        // The real TavFn instead of the recording stand-in.
        ASSERT_TRUE(folder.dir().CopyFromBin("TavFn.exe"));
        ASSERT_TRUE(StartSynchronised(controller, panel)) << "synchronised";
    }
    void TearDown() override {
        if (HWND fn = FindWindowA(nullptr, "TavFn")) PostMessageA(fn, WM_QUIT, 0, 0);
        harness::WaitForNoWindow("TavFn", 5000);
        if (process) CloseHandle(process);
    }
    void Key(int code) { ASSERT_TRUE(SendHotKey(controller, code)); }
    // Waits for the TavFn window the panel started and opens its process.
    HWND WaitForTavFn() {
        HWND wnd = nullptr;
        harness::WaitFor(
            [&] {
                wnd = FindWindowA(nullptr, "TavFn");
                return wnd && IsWindowVisible(wnd) && GetDlgItem(wnd, kSlotButton);
            },
            10000);
        if (!wnd) return nullptr;
        pid = harness::WindowProcess(wnd);
        if (process) CloseHandle(process);
        process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        return wnd;
    }
    // TavFn's exit code once it ended, or ~0u.
    DWORD WaitForTavFnExit() const {
        DWORD code = ~0u;
        if (process && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
        return code;
    }
    void EditSlot(HWND fn, int slot, const std::string& program) {
        HWND setting = OpenSetting(fn, pid, slot);
        ASSERT_NE(setting, nullptr);
        FillSetting(setting, folder.file(program), program, program.substr(0, program.rfind('.')));
        ASSERT_TRUE(CloseSetting(setting, IDOK));
    }

    sim::SimulatedController controller;
    PanelFolder folder;
    Panel panel{folder};
    DWORD pid = 0;
    HANDLE process = nullptr;
};

TEST_F(TavFnWithPanelTest, EditedSlotIsWhatTheFnKeyStartsNext) {
    Key(kFnZ);
    harness::PumpMessages(1000);
    EXPECT_EQ(folder.CountStarted("user2.exe|"), 0) << "no TavFn.dat yet: the slot is empty";

    Key(kFnKeysHotKey);
    HWND fn = WaitForTavFn();
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(ReadFileBytes(folder.file("TavFn.dat")).size(), 30u) << "the default file";

    EditSlot(fn, 0, "user2.exe");
    Key(kFnZ);
    EXPECT_TRUE(folder.WaitForStarted("user2.exe|", 10000)) << "the panel re-read the file on 0x414";

    EditSlot(fn, 4, "user1.exe");
    EditSlot(fn, 0, "user 5.exe");
    Key(kFnB);
    EXPECT_TRUE(folder.WaitForStarted("user1.exe|", 10000));
    Key(kFnZ);
    EXPECT_TRUE(folder.WaitForStarted("user 5.exe|", 10000)) << "a path with spaces, as typed";
    EXPECT_EQ(folder.CountStarted("user2.exe|"), 1);
}

// Held by another program when the panel reads it (here on TavFn's notice):
// the Fn key finds the last read failed and reads again, so a key pressed
// once the file is free runs the user's program.
TEST_F(TavFnWithPanelTest, FnKeyReadsTheFileAgainWhenTheLastReadFailed) {
    ASSERT_TRUE(WriteText(folder.file("TavFn.dat"), Lines({folder.file("user2.exe"), "user2.exe", "user2"})));
    HANDLE held = CreateFileA(folder.file("TavFn.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(panel.wnd(), kUserProgramsChanged, 0, 0, SMTO_NORMAL, 5000, &answer), 0);
    Key(kFnZ);
    harness::PumpMessages(1000);
    EXPECT_EQ(folder.CountStarted("user2.exe|"), 0) << "not readable: nothing known to run";

    CloseHandle(held);
    Key(kFnZ);
    EXPECT_TRUE(folder.WaitForStarted("user2.exe|", 10000));
}

TEST_F(TavFnWithPanelTest, PanelToggleStartsAndClosesIt) {
    // The button starts it and hides the panel.
    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    panel.Click(kFnKeysButton);
    HWND fn = WaitForTavFn();
    ASSERT_NE(fn, nullptr);
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));
    EditSlot(fn, 0, "user2.exe");

    // The hot key closes it while a setting is open: the confirmed slot
    // stays, the open edits are dropped.
    HWND setting = OpenSetting(fn, pid, 0);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, folder.file("user1.exe"), "user1.exe", "user1");
    Key(kFnKeysHotKey);
    EXPECT_EQ(WaitForTavFnExit(), 0u);
    EXPECT_TRUE(harness::WaitForNoWindow("TavFn", 5000));
    EXPECT_TRUE(harness::WaitForNoWindow(kSettingTitle, 5000));
    const std::vector<uint8_t> file = ReadFileBytes(folder.file("TavFn.dat"));
    EXPECT_EQ(std::string(file.begin(), file.end()),
              Lines({folder.file("user2.exe"), "user2.exe", "user2"}));
    Key(kFnZ);
    EXPECT_TRUE(folder.WaitForStarted("user2.exe|", 10000));

    // The hot key starts it again, showing the saved slot; the button
    // closes it.
    Key(kFnKeysHotKey);
    fn = WaitForTavFn();
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(ItemText(fn, kSlotLabel), "user2.exe");
    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    panel.Click(kFnKeysButton);
    EXPECT_EQ(WaitForTavFnExit(), 0u);
    EXPECT_TRUE(harness::WaitForNoWindow("TavFn", 5000));
    EXPECT_EQ(folder.CountStarted("TavFn.exe|"), 0) << "the real TavFn, not the recorder";
}

}  // namespace
