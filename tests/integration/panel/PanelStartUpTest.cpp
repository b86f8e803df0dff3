// TavWin's start-up under Wine: the SMBus driver's lifecycle (the test
// driver beside TavWin.exe, each message box of a failed start on its own)
// and the system readouts in the status rows.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "PanelSupport.h"
#include "VsmbusService.h"

using namespace panel_test;
using vsmbus_test::QueryVsmbus;
using vsmbus_test::RemoveVsmbus;

namespace {

bool WaitForStartUp(Panel& panel) {
    return harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM-EO"; }, 10000);
}

class PanelStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveVsmbus();
        ASSERT_FALSE(QueryVsmbus().exists) << "a vsmbus service is left over";
    }
    void TearDown() override {
        // The next panel must not take this one's relay for its own.
        harness::WaitForNoWindow("RudWin", 5000);
        RemoveVsmbus();
    }

    // Starts the panel, whose start-up stops at a message box of its own
    // title; checks the text, presses OK and waits for the rest.
    void StartThroughBox(Panel& panel, const std::string& text) {
        ASSERT_TRUE(panel.Start(15000, false));
        HWND box = WaitForMessageBox(panel.pid(), "TavWin", 10000);
        ASSERT_NE(box, nullptr) << "no box: " << text;
        EXPECT_EQ(MessageBoxText(box), text);
        EXPECT_TRUE(PressMessageBoxButton(box, IDOK));
        ASSERT_TRUE(WaitForStartUp(panel)) << "start-up goes on after the box";
    }
};

TEST_F(PanelStartUpTest, DriverInstalledWhileThePanelRunsAndRemovedAtExit) {
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    EXPECT_EQ(FindMessageBox(panel.pid(), "TavWin"), nullptr);
    EXPECT_TRUE(QueryVsmbus().running);
    EXPECT_EQ(panel.ExitFromTray(), 1u);
    EXPECT_FALSE(QueryVsmbus().exists) << "stopped and deleted at exit";
}

// The driver file is looked for beside TavWin.exe only: here the program's
// folder has none and the current folder holds one, which is not taken.
TEST_F(PanelStartUpTest, DriverMissingBesideTheProgramNamesItsFolder) {
    harness::WorkDir current;
    ASSERT_TRUE(current.CopyFromTestBin("vsmbus.sys"));
    Panel panel(current.path());  // TavWin.exe from the build's program folder
    std::string programFolder = harness::BinDir();
    for (char& c : programFolder)
        if (c == '/') c = '\\';
    StartThroughBox(panel, "Driver: vsmbus.SYS is not\n in the " + programFolder + " directory.");
    EXPECT_FALSE(QueryVsmbus().exists) << "nothing installed";
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

TEST_F(PanelStartUpTest, FileThatIsNoDriverCannotBeInstalled) {
    PanelFolder folder;
    ASSERT_TRUE(WriteText(folder.file("vsmbus.sys"), "not a driver"));
    Panel panel(folder);
    StartThroughBox(panel, "Unable to install driver.");
    EXPECT_FALSE(QueryVsmbus().exists) << "what was created is removed again";
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

TEST_F(PanelStartUpTest, DriverWithoutItsDeviceIsRemovedAtExit) {
    PanelFolder folder;
    ASSERT_TRUE(folder.dir().CopyFromTestBin("vsmbus-nodevice.sys", "vsmbus.sys"));
    Panel panel(folder);
    StartThroughBox(panel, "Error: CreatFile Failed : 2");
    EXPECT_TRUE(QueryVsmbus().running) << "the service stays until the panel ends";
    EXPECT_EQ(panel.ExitFromTray(), 1u);
    EXPECT_FALSE(QueryVsmbus().exists);
}

// Memory, disk, processor, BIOS date and versions. Wine has no
// "SystemBiosDate": the test gives it one. TavBat.exe is the real one (its
// version 1.0.3.0); TavTimer.exe is a stand-in without a version resource
// and TavCam.exe is missing: their texts stay empty.
TEST_F(PanelStartUpTest, ReadoutsFillTheStatusRows) {
    ScopedRegistryValue bios(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System", "SystemBiosDate", "04/17/08");
    ASSERT_TRUE(bios.ok());
    PanelFolder folder;
    ASSERT_TRUE(folder.dir().CopyFromBin("TavBat.exe"));
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    HWND box = FindMessageBox(panel.pid(), "TavWin");
    EXPECT_EQ(box, nullptr) << MessageBoxText(box);
    // The texts are written once, during the start-up.
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemText(1057) == "w1.42"; }, 10000))
        << panel.ItemText(1057);
    EXPECT_EQ(panel.ItemText(1053), "b1.03");
    EXPECT_EQ(panel.ItemText(1052), "") << "no version resource: unchanged";
    EXPECT_EQ(panel.ItemText(1054), "") << "no file: unchanged";
    EXPECT_EQ(panel.ItemText(1050), "04.17.08");
    EXPECT_TRUE(std::regex_match(panel.ItemText(1044), std::regex("[0-9]+"))) << panel.ItemText(1044);
    EXPECT_TRUE(std::regex_match(panel.ItemText(1043), std::regex("[0-9]+- ([0-9]{1,3}|[0-9]+\\.[0-9]{2})")))
        << panel.ItemText(1043);
    // The product text stands in the top row with the link label.
    RECT label{}, product{}, version{};
    GetWindowRect(GetDlgItem(panel.wnd(), kLinkLabel), &label);
    GetWindowRect(GetDlgItem(panel.wnd(), kProductText), &product);
    GetWindowRect(GetDlgItem(panel.wnd(), 1057), &version);
    EXPECT_EQ(product.top, label.top);
    EXPECT_LT(product.bottom, version.bottom);
    EXPECT_GT(product.left, label.right - 1);
    const std::string memory = panel.ItemText(1045);
    EXPECT_TRUE(memory == "256" || memory == "512" || memory == "1" || memory.empty()) << memory;

    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    EXPECT_FALSE(PaintedScreenshot(panel.wnd(), "TavWin-panel-readouts").empty());
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

// Every readout that cannot be read leaves its text empty, as it starts;
// the indicators beside them keep their own texts ("-" for the speed text).
TEST_F(PanelStartUpTest, UnreadableReadoutsStayEmpty) {
    HKEY system = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System", 0, KEY_QUERY_VALUE, &system),
              ERROR_SUCCESS);
    const LONG bios = RegQueryValueExA(system, "SystemBiosDate", nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(system);
    ASSERT_NE(bios, ERROR_SUCCESS) << "this test needs a system without a BIOS date";
    PanelFolder folder;  // TavBat.exe and TavTimer.exe: stand-ins without versions; no TavCam.exe
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(harness::WaitFor([&] { return panel.ItemText(1057) == "w1.42"; }, 10000))
        << "the readouts ran: " << panel.ItemText(1057);
    for (int id : {1050, 1052, 1053, 1054}) EXPECT_EQ(panel.ItemText(id), "") << id;
    EXPECT_EQ(panel.ItemText(IDC_SPEED_TEXT), "-");
    EXPECT_EQ(panel.ExitFromTray(), 1u);
}

}  // namespace
