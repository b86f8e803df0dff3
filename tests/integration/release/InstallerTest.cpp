// The installer under Wine: a silent install into a fresh folder; the panel
// started the way the logon entry starts it finds the simulated controller
// and synchronises; a silent uninstall ends the panel through its own exit
// (which saves its settings and stops the relay) and a running companion,
// removes everything the installer put there and leaves the user's data
// files. A program that does not end stops the uninstaller before any change.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/integration/panel/PanelSupport.h"
#include "SimulatedController.h"

using namespace panel_test;

namespace {

const char* const kPrograms[] = {"TavWin.exe", "TavCam.exe",   "TavTimer.exe", "TavFn.exe",
                                 "TavBat.exe", "RudTscCb.exe", "TavMsg.exe",   "TavCtl.exe"};
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TavSuite";

std::string InstallerPath() {
    char path[MAX_PATH] = {};
    GetEnvironmentVariableA("TAV_INSTALLER", path, sizeof path);
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The search paths of every user and of the current one, as the registry
// keeps them ("" where there is none).
struct SearchPaths {
    std::string machine;
    std::string user;
};

std::string RegistryText(HKEY root, const char* subkey, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    std::vector<char> value(32768, '\0');
    DWORD size = static_cast<DWORD>(value.size() - 1);
    const bool read =
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? std::string(value.data()) : "";
}

SearchPaths ReadSearchPaths() {
    return {RegistryText(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                         "Path"),
            RegistryText(HKEY_CURRENT_USER, "Environment", "Path")};
}

bool UninstallKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// What a shortcut starts: the program and its working folder.
struct Shortcut {
    bool read = false;
    std::string target;
    std::string workDir;
};

Shortcut ReadShortcut(const std::string& lnk) {
    Shortcut s;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return s;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        std::wstring wide(lnk.begin(), lnk.end());
        char target[MAX_PATH] = {};
        char workDir[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
            SUCCEEDED(link->GetWorkingDirectory(workDir, MAX_PATH))) {
            s.read = true;
            s.target = target;
            s.workDir = workDir;
        }
        file->Release();
    }
    link->Release();
    return s;
}

// The suite as installed into `dir`; on destruction, whatever a failed test
// left installed is uninstalled, so that the next test finds no suite.
class InstalledSuite {
public:
    explicit InstalledSuite(std::string dir) : dir_(std::move(dir)) {}
    ~InstalledSuite() {
        if (Exists(Uninstaller())) Uninstall(60000);
    }
    InstalledSuite(const InstalledSuite&) = delete;
    InstalledSuite& operator=(const InstalledSuite&) = delete;

    std::string file(const std::string& name) const { return dir_ + "\\" + name; }
    std::string Uninstaller() const { return file("uninstall.exe"); }

    // setup.exe /S /D=folder, to its end. Returns its exit code (~0u: none).
    DWORD Install(DWORD ms) {
        // /D takes the rest of the command line, spaces included, unquoted.
        return RunToEnd(InstallerPath(), "/S /D=" + dir_, ms);
    }
    // uninstall.exe /S, as Windows' list of programs runs it: it hands over
    // to a copy of itself and returns at once; the copy removes the
    // uninstaller last. True when that happened within `ms`.
    bool Uninstall(DWORD ms) {
        harness::ChildProcess uninstall;
        if (!uninstall.Start(Uninstaller(), "", SW_SHOWNORMAL, "/S")) return false;
        return harness::WaitFor([&] { return !Exists(Uninstaller()); }, ms);
    }
    // The uninstaller run where it is, to its end (it cannot remove itself
    // then). Returns its exit code (~0u: none).
    DWORD UninstallInPlace(DWORD ms) { return RunToEnd(Uninstaller(), "/S _?=" + dir_, ms); }

private:
    static DWORD RunToEnd(const std::string& exe, const std::string& args, DWORD ms) {
        harness::ChildProcess process;
        const long code = harness::RunToExit(process, exe, "", ms, args);
        return code == -1 || code == -2 ? ~0u : static_cast<DWORD>(code);
    }

    std::string dir_;
};

// Each test installs into a fresh folder whose name holds a space.
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Exists(InstallerPath())) << "TAV_INSTALLER: " << InstallerPath();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        pathsBefore = ReadSearchPaths();
        ASSERT_EQ(suite.Install(120000), 0u);
    }
    void TearDown() override { CoUninitialize(); }

    harness::WorkDir work;
    const std::string dir = work.file("Tav Suite");
    InstalledSuite suite{dir};
    SearchPaths pathsBefore;
};

TEST_F(Installer, InstallStartsThePanelAtLogonAndUninstallKeepsTheData) {
    for (const char* program : kPrograms) EXPECT_TRUE(Exists(suite.file(program))) << program;
    EXPECT_TRUE(Exists(suite.Uninstaller()));
    EXPECT_TRUE(UninstallKeyExists());
    // The command line is not put on the search path.
    const SearchPaths pathsAfter = ReadSearchPaths();
    EXPECT_EQ(pathsAfter.machine, pathsBefore.machine);
    EXPECT_EQ(pathsAfter.user, pathsBefore.user);

    // The logon entry and the Start-menu entry both start the panel in the
    // install folder.
    const std::string logonEntry = ShellFolder(CSIDL_COMMON_STARTUP) + "\\TavWin.lnk";
    const std::string menuFolder = ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\Tav";
    const std::string menuEntry = menuFolder + "\\TavWin.lnk";
    const Shortcut atLogon = ReadShortcut(logonEntry);
    ASSERT_TRUE(atLogon.read) << logonEntry;
    EXPECT_TRUE(SamePath(atLogon.target, suite.file("TavWin.exe"))) << atLogon.target;
    EXPECT_TRUE(SamePath(atLogon.workDir, dir)) << atLogon.workDir;
    const Shortcut fromMenu = ReadShortcut(menuEntry);
    ASSERT_TRUE(fromMenu.read) << menuEntry;
    EXPECT_TRUE(SamePath(fromMenu.target, atLogon.target) && SamePath(fromMenu.workDir, atLogon.workDir));

    // The user's data of the other two programs, as they would have written
    // it; the controller's stand-ins and the test SMBus driver beside the
    // panel (the suite ships no driver).
    const std::string fnData = "notepad.exe\r\nnotepad.exe\r\nNotepad\r\n";
    ASSERT_TRUE(WriteText(suite.file("TavFn.dat"), fnData));
    std::vector<uint8_t> timerData(256, 0);
    timerData[0] = 0x11, timerData[1] = 0x08, timerData[2] = 0x07, timerData[3] = 0x20;
    ASSERT_TRUE(WriteFileBytes(suite.file("TavTimer.dat"), timerData));
    ASSERT_TRUE(sim::CopyStandInDlls(dir));
    ASSERT_TRUE(CopyFileA((harness::TestBinDir() + "\\vsmbus.sys").c_str(), (dir + "\\vsmbus.sys").c_str(), FALSE));

    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    Panel panel(atLogon.target, atLogon.workDir);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(controller.WaitForSyncRequest(5000));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 5000))
        << "synchronised: " << panel.ItemText(kLinkLabel);
    EXPECT_EQ(panel.ItemText(kProductText), "UMPC Ctrl");
    // The installed command line finds the panel the logon entry started.
    harness::ChildProcess control;
    EXPECT_EQ(harness::RunToExit(control, suite.file("TavCtl.exe"), dir, 20000, "status"), 0);
    // Its settings file is where the logon entry says. Gone now, it is back
    // only if the panel's exit saves it.
    ASSERT_EQ(ReadFileBytes(suite.file("TavWin.dat")).size(), 256u);
    ASSERT_TRUE(DeleteFileA(suite.file("TavWin.dat").c_str()));
    // A companion runs beside it.
    harness::ChildProcess battery;
    ASSERT_TRUE(battery.Start(suite.file("TavBat.exe"), dir));
    ASSERT_NE(harness::WaitForWindow("TavBat", 10000), nullptr);

    ASSERT_TRUE(suite.Uninstall(60000)) << "the uninstaller removes itself last";
    DWORD code = ~0u;
    ASSERT_TRUE(panel.process().WaitExit(10000, &code)) << "the uninstaller ends the panel";
    EXPECT_EQ(code, 0u) << "through its own exit, not killed";
    EXPECT_TRUE(harness::WaitForNoWindow("RudWin", 5000)) << "the panel's exit stopped the relay";
    EXPECT_TRUE(battery.WaitExit(5000, &code)) << "and the companion";
    EXPECT_EQ(code, 0u);
    const std::vector<uint8_t> saved = ReadFileBytes(suite.file("TavWin.dat"));
    ASSERT_EQ(saved.size(), 256u) << "the panel saved its settings at exit";
    EXPECT_EQ(WordAt(saved, 0), 0x20080117u);
    EXPECT_EQ(ReadFileBytes(suite.file("TavFn.dat")), std::vector<uint8_t>(fnData.begin(), fnData.end()));
    EXPECT_EQ(ReadFileBytes(suite.file("TavTimer.dat")), timerData);

    for (const char* program : kPrograms) EXPECT_FALSE(Exists(suite.file(program))) << program;
    EXPECT_FALSE(Exists(logonEntry));
    EXPECT_FALSE(Exists(menuEntry));
    EXPECT_FALSE(Exists(menuFolder));
    EXPECT_FALSE(UninstallKeyExists());
    // Nothing else is left in the folder but the data and the test's DLLs.
    std::vector<std::string> left;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(suite.file("*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") left.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::sort(left.begin(), left.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    const std::vector<std::string> expected = {"hid.dll", "setupapi.dll", "TavFn.dat", "TavTimer.dat",
                                               "TavWin.dat", "vsmbus.sys"};
    EXPECT_EQ(left, expected);
}

// A program of the suite that does not end when told: the silent uninstaller
// gives up before it has changed anything.
class InstallerWithAStuckProgram : public Installer {
protected:
    void ExpectNothingChanged() {
        EXPECT_EQ(suite.UninstallInPlace(60000), 2u) << "aborted";
        for (const char* program : kPrograms) EXPECT_TRUE(Exists(suite.file(program))) << program;
        EXPECT_TRUE(Exists(suite.Uninstaller()));
        EXPECT_TRUE(Exists(ShellFolder(CSIDL_COMMON_STARTUP) + "\\TavWin.lnk"));
        EXPECT_TRUE(UninstallKeyExists());
    }
};

TEST_F(InstallerWithAStuckProgram, CompanionThatKeepsItsWindow) {
    // A "TavBat" window of this process, which keeps running whatever is
    // posted to it.
    harness::RecordingWindow battery("TavBat");
    ASSERT_NE(battery.hwnd(), nullptr);
    ExpectNothingChanged();
    harness::PumpMessages(100);
    EXPECT_TRUE(harness::TakeQuitPostedTo(battery.hwnd())) << "told to end as the panel tells it";
}

TEST_F(InstallerWithAStuckProgram, CalibrationScreen) {
    // The calibration program's single-instance mark, held by this process.
    HANDLE mark = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 4, "RudTscCb");
    ASSERT_NE(mark, nullptr);
    ExpectNothingChanged();
    CloseHandle(mark);
}

}  // namespace
