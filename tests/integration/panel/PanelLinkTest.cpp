// TavWin with the simulated controller: connect attempts and the link label,
// synchronisation and the exact reports of both state pushes, inbound
// messages cut anywhere, hot keys that start programs, toggle companions and
// show the panel, the calibration prompt and request, and the user programs
// re-read on 0x414.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "PanelSupport.h"
#include "SimulatedController.h"

#include <tlhelp32.h>

using namespace panel_test;

namespace {

using Bytes = std::vector<uint8_t>;

// One output report: report id 0, the payload, zero padding to 9 bytes.
Bytes Report(std::initializer_list<uint8_t> payload) {
    Bytes r(9, 0);
    size_t i = 1;
    for (uint8_t b : payload) r[i++] = b;
    return r;
}

std::string Hex(const Bytes& b) {
    std::string s;
    char part[4];
    for (uint8_t x : b) {
        std::snprintf(part, sizeof part, "%02X ", x);
        s += part;
    }
    return s;
}

const Bytes kSyncRequest = Report({0xE0, 'T', 'a', 'V', 'u', 'M'});

// The panel with a controller plugged in before it starts.
class PanelLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(controller.Plug()); }

    // Writes "TavFn.dat" (or anything else) before the start.
    void StartPanel() { ASSERT_TRUE(StartLinked(controller, panel)); }
    void StartSynchronised() {
        ASSERT_TRUE(panel_test::StartSynchronised(controller, panel)) << "the label is enabled once synchronised";
    }
    // Sends one hot key and lets the parse timer pick it up.
    void Key(int code) { ASSERT_TRUE(SendHotKey(controller, code)); }

    sim::SimulatedController controller;
    PanelFolder folder;
    Panel panel{folder};
};

TEST_F(PanelLinkTest, ConnectsOnTheFirstAttemptAndShowsLabelAndProduct) {
    StartPanel();
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM3"; }, 10000))
        << panel.ItemText(kLinkLabel);
    EXPECT_EQ(panel.ItemText(kProductText), "UMPC Ctrl");
    ASSERT_TRUE(controller.WaitForSyncRequest(10000));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 10000));
}

// Synchronisation, then the short state push at once and the full one 500 ms
// later, each cut into reports of 8 bytes regardless of command boundaries.
TEST_F(PanelLinkTest, BothStatePushesLeaveInExactReports) {
    StartSynchronised();
    ASSERT_TRUE(controller.WaitForReports(5, 5000));
    harness::PumpMessages(1500);  // nothing else follows
    const std::vector<sim::OutputReport> reports = controller.Reports();
    // Before the first push only sync requests (one, unless the answer came
    // after a check).
    size_t first = 0;
    while (first < reports.size() && reports[first].bytes == kSyncRequest) ++first;
    ASSERT_GE(first, 1u);
    ASSERT_EQ(reports.size(), first + 4) << "two reports per push";
    // Defaults: brightness 43, WAN off, speed 0, Bluetooth off, camera off,
    // full speed 4; orientation 0 is not sent.
    const Bytes pushA = Report({0xE9, '1', 0xE1, '2', 'B', 0xE4, '0', '0'});
    const Bytes pushB = Report({0xE5, '0', 0xE6, '0', 0xE8, '0', 0xE7, '4'});
    const Bytes expected[] = {pushA, pushB, pushA, pushB};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(reports[first + i].bytes, expected[i]) << i << ": " << Hex(reports[first + i].bytes);
    // (The spacing of the reports is the benchmark's figure: arrivals read
    // late by a loaded machine come in together.)
    std::printf("report spacing %.0f ms, pushes %.0f ms apart\n", reports[first + 1].ms - reports[first].ms,
                reports[first + 2].ms - reports[first].ms);
    // The synchronisation follows the answer to a sync request, so the
    // first request's arrival is before it; the full push waits 500 ms.
    EXPECT_TRUE(ArrivesAfterItsWait(reports[0].ms, reports[first + 2].ms, 500)) << "the full push";
}

// A stored camera that is on: the short push sends it on, the full push off
// and 1000 ms later on again; stored values go out as stored.
TEST_F(PanelLinkTest, FullPushPowerCyclesACameraThatIsOn) {
    ASSERT_TRUE(WriteFileBytes(folder.file("TavWin.dat"),
                               SettingsWith({{8, 0x8000009Cu}, {16, 0x80000001u}, {12, 0x80000001u},
                                             {28, 0x80000001u}, {32, 0x80000001u}, {52, 0x80000000u}})));
    StartSynchronised();
    ASSERT_TRUE(controller.WaitForReports(1, 5000));
    const int on = controller.WaitForCommand("E8 camera 1", 5000);
    ASSERT_GE(on, 0);
    const int off = controller.WaitForCommand("E8 camera 0", 5000, static_cast<size_t>(on) + 1);
    ASSERT_GT(off, on);
    const int again = controller.WaitForCommand("E8 camera 1", 5000, static_cast<size_t>(off) + 1);
    ASSERT_GT(again, off);
    const std::vector<sim::DecodedCommand> commands = controller.Commands();
    std::printf("camera on again %.0f ms after off\n",
                commands[static_cast<size_t>(again)].ms - commands[static_cast<size_t>(off)].ms);

    const std::vector<sim::OutputReport> reports = controller.Reports();
    size_t first = 0;
    while (first < reports.size() && reports[first].bytes == kSyncRequest) ++first;
    ASSERT_GE(reports.size(), first + 5);
    // From the first sync request: the full push's 500 ms, then the
    // camera's second.
    EXPECT_TRUE(ArrivesAfterItsWait(reports[0].ms, commands[static_cast<size_t>(again)].ms, 500 + 1000));
    const Bytes pushA = Report({0xE9, '1', 0xE1, '9', 'C', 0xE4, '0', '1'});
    EXPECT_EQ(reports[first].bytes, pushA) << Hex(reports[first].bytes);
    EXPECT_EQ(reports[first + 1].bytes, Report({0xE5, '1', 0xE6, '1', 0xE8, '1', 0xE7, '0'}));
    EXPECT_EQ(reports[first + 2].bytes, pushA);
    EXPECT_EQ(reports[first + 3].bytes, Report({0xE5, '1', 0xE6, '1', 0xE8, '0', 0xE7, '0'}));
    EXPECT_EQ(reports[first + 4].bytes, Report({0xE8, '1'}));
}

TEST_F(PanelLinkTest, KeyBShowsCentredAndHidesTheMainDialog) {
    StartSynchronised();
    Key('B');
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    EXPECT_TRUE(panel.Centred());
    Key(66);
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));
}

// One message cut into single-character reports, a message spread over two
// parse runs, and bytes around a message.
TEST_F(PanelLinkTest, InboundMessagesSplitAcrossReportsAndParseRuns) {
    StartSynchronised();
    ASSERT_TRUE(controller.SendText("@SK(66)", {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000)) << "one character per report";

    ASSERT_TRUE(controller.SendText("@SK(6"));
    ASSERT_TRUE(controller.WaitForSent(10000));
    harness::PumpMessages(400);  // several parse runs see half a message
    EXPECT_TRUE(panel.Visible());
    ASSERT_TRUE(controller.SendText("6)"));
    ASSERT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000)) << "completed in a later run";

    ASSERT_TRUE(controller.SendText("xx)@ZZ(5)@SK()yy@SK(66)zz", {3, 9, 17}));
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    harness::PumpMessages(500);
    EXPECT_TRUE(panel.Visible()) << "only the one good message acted";
}

// Ids of the running processes whose executable has this name.
std::set<DWORD> ProcessIds(const char* exeName) {
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName) == 0) ids.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// The panel starts programs of the system from where the system keeps them,
// never from its current folder, which here holds recording stand-ins of
// the same names: explorer from the Windows folder, the browser from its
// App Paths entry (pointed at the stand-in for the test's duration). Wine
// runs its own browser in place of any program named iexplore.exe unless
// told to prefer the native one.
TEST_F(PanelLinkTest, HotKeysStartPrograms) {
    ScopedRegistryValue nativeBrowser(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", "iexplore.exe",
                                      "native");
    ScopedRegistryValue browser(HKEY_LOCAL_MACHINE,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE",
                                nullptr, folder.file("IEXPLORE.EXE"));
    ASSERT_TRUE(nativeBrowser.ok());
    ASSERT_TRUE(browser.ok());
    StartSynchronised();

    const std::set<DWORD> explorersBefore = ProcessIds("explorer.exe");
    Key('3');
    DWORD explorer = 0;
    EXPECT_TRUE(harness::WaitFor(
        [&] {
            for (DWORD id : ProcessIds("explorer.exe"))
                if (!explorersBefore.count(id)) explorer = id;
            return explorer != 0;
        },
        10000))
        << "no explorer started";
    if (HANDLE started = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, explorer)) {
        TerminateProcess(started, 0);
        WaitForSingleObject(started, 5000);
        CloseHandle(started);
    }
    Key('8');
    EXPECT_TRUE(folder.WaitForStarted("IEXPLORE.EXE|", 10000));
    EXPECT_EQ(folder.CountStarted("explorer.exe|"), 0) << "explorer came from the current folder";
    // Codes outside the table, and the calibration request with other values.
    const size_t before = folder.Started().size();
    for (int code : {0, 2, 50, 57, 65, 71, 80, 86, 200, 999})
        Key(code);
    ASSERT_TRUE(controller.SendText("@TC(0)@TC(2)@XH(1)"));
    harness::PumpMessages(2000);
    EXPECT_EQ(folder.Started().size(), before);
    EXPECT_TRUE(panel.process().Running());
    EXPECT_FALSE(panel.Visible());
}

// A file made for a test in a folder it does not own, removed afterwards
// (only when the test made it).
class ScopedFile {
public:
    explicit ScopedFile(std::string path) : path_(std::move(path)) {
        made_ = GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES && WriteText(path_, "");
    }
    ~ScopedFile() {
        if (made_) DeleteFileA(path_.c_str());
    }

private:
    std::string path_;
    bool made_ = false;
};

// The consoles are documents of the system folder (Wine has none: the test
// puts empty ones there), never of the current folder, which holds decoys:
// the shell opens them with the program registered for ".msc", here the
// recording stand-in "mmc.exe".
TEST_F(PanelLinkTest, HotKeysOpenTheManagementConsoles) {
    ScopedRegistryValue type(HKEY_CLASSES_ROOT, ".msc", nullptr, "TavTestConsole");
    ScopedRegistryValue open(HKEY_CLASSES_ROOT, "TavTestConsole\\shell\\open\\command", nullptr,
                               "\"" + folder.file("mmc.exe") + "\" \"%1\"");
    ASSERT_TRUE(type.ok());
    ASSERT_TRUE(open.ok());
    char systemFolder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(systemFolder, MAX_PATH), 0u);
    std::vector<std::unique_ptr<ScopedFile>> consoles;
    for (const char* console : {"devmgmt.msc", "compmgmt.msc", "diskmgmt.msc"}) {
        WriteText(folder.file(console), "");
        consoles.push_back(std::make_unique<ScopedFile>(std::string(systemFolder) + "\\" + console));
    }

    StartSynchronised();
    const struct {
        int code;
        const char* console;
    } keys[] = {{'C', "devmgmt.msc"}, {'D', "compmgmt.msc"}, {'E', "diskmgmt.msc"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.console);
        Key(k.code);
        EXPECT_TRUE(harness::WaitFor(
            [&] {
                const std::string inSystem = std::string(systemFolder) + "\\" + k.console;
                for (const std::string& line : folder.Started())
                    if (line.rfind("mmc.exe|", 0) == 0 && line.find(inSystem) != std::string::npos) return true;
                return false;
            },
            10000));
    }
    EXPECT_EQ(folder.Started().size(), 3u);
}

TEST_F(PanelLinkTest, HotKeysToggleCompanionsByTitle) {
    StartSynchronised();
    const struct {
        int code;
        const char* title;
        const char* file;
    } companions[] = {
        {'4', "TavBat", "TavBat.exe"},
        {'5', "TavTimer", "TavTimer.exe"},
        {'F', "TavFn", "TavFn.exe"},
    };
    for (const auto& c : companions) {
        SCOPED_TRACE(c.title);
        Key(c.code);
        ASSERT_NE(harness::WaitForWindow(c.title, 10000), nullptr);
        Key(c.code);
        EXPECT_TRUE(folder.WaitForStarted(std::string(c.file) + "|quit", 10000));
        EXPECT_TRUE(harness::WaitForNoWindow(c.title, 5000));
        Key(c.code);
        EXPECT_TRUE(folder.WaitForStarted(std::string(c.file) + "|", 10000, 2)) << "started again";
        ASSERT_NE(harness::WaitForWindow(c.title, 10000), nullptr);
        Key(c.code);
        EXPECT_TRUE(harness::WaitForNoWindow(c.title, 5000));
    }
    EXPECT_FALSE(panel.Visible()) << "hot keys do not show or hide the panel";
}

// A companion window that is not ours but has the title: it gets the quit.
TEST_F(PanelLinkTest, CompanionToggleClosesWhateverWindowHasTheTitle) {
    StartSynchronised();
    harness::RecordingWindow battery("TavBat");
    Key('4');
    EXPECT_TRUE(WaitForQuitPosted(battery.hwnd(), 5000));
    EXPECT_EQ(folder.CountStarted("TavBat.exe|"), 0);
}

TEST_F(PanelLinkTest, CalibrationPromptYesSendsTheRequestNoSendsNothing) {
    StartSynchronised();
    controller.ClearRecords();
    harness::PumpMessages(1500);  // past the full push
    controller.ClearRecords();

    panel.Click(kCalibrateButton);
    HWND box = WaitForMessageBox(panel.pid(), "Touch Screen Calibration", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Do you wish to\n\nCalibrate the Touch Screen ?");
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(box, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON) << "No is the default";
    EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    ASSERT_TRUE(PressMessageBoxButton(box, IDNO));
    harness::PumpMessages(1000);
    EXPECT_TRUE(controller.Reports().empty()) << "No sends nothing";

    panel.Click(kCalibrateButton);
    box = WaitForMessageBox(panel.pid(), "Touch Screen Calibration", 5000);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PressMessageBoxButton(box, IDYES));
    ASSERT_TRUE(controller.WaitForReports(1, 10000));
    harness::PumpMessages(300);
    const std::vector<sim::OutputReport> reports = controller.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes, Report({0xE3, '1'}));
    EXPECT_EQ(folder.CountStarted("RudTscCb.exe|"), 0) << "the button does not start the program";
}

TEST_F(PanelLinkTest, CalibrationRequestStartsTheCalibrationProgram) {
    StartSynchronised();
    ASSERT_TRUE(controller.SendText("@TC(1)"));
    EXPECT_TRUE(folder.WaitForStarted("RudTscCb.exe|", 10000));
    ASSERT_TRUE(controller.SendText("@TC(1)"));
    EXPECT_TRUE(folder.WaitForStarted("RudTscCb.exe|", 10000, 2)) << "every request starts it";
}

// "TavFn.dat" is read at start-up and again on 0x414; keys Q..U run slots
// 0..4 and an empty slot runs nothing.
TEST_F(PanelLinkTest, UserProgramsFromTavFnDatAndReReadOnMessage0x414) {
    const std::string user1 = folder.file("user1.exe");
    const std::string user5 = folder.file("user 5.exe");  // spaces go to the shell as typed
    auto slotLines = [](const std::string& file) {
        if (file.empty()) return std::string("\r\n\r\n\r\n");
        return file + "\r\n" + file.substr(file.find_last_of('\\') + 1) + "\r\nx\r\n";
    };
    ASSERT_TRUE(WriteText(folder.file("TavFn.dat"),
                          slotLines(user1) + slotLines("") + slotLines("") + slotLines("") + slotLines(user5)));
    StartSynchronised();
    Key('Q');
    EXPECT_TRUE(folder.WaitForStarted("user1.exe|", 10000));
    Key('U');
    EXPECT_TRUE(folder.WaitForStarted("user 5.exe|", 10000));
    Key('R');
    Key('S');
    Key('T');

    // TavFn rewrites the file: nothing changes until the message comes.
    ASSERT_TRUE(WriteText(folder.file("TavFn.dat"), slotLines(folder.file("user2.exe")) + slotLines("") +
                                                        slotLines("") + slotLines("") + slotLines("")));
    Key('Q');
    EXPECT_TRUE(folder.WaitForStarted("user1.exe|", 10000, 2));
    EXPECT_EQ(SendMessageA(panel.wnd(), kUserProgramsChanged, 0, 0), 0);
    Key('Q');
    EXPECT_TRUE(folder.WaitForStarted("user2.exe|", 10000));
    Key('U');

    // The file gone: every slot empty, and TavWin does not create it.
    ASSERT_TRUE(DeleteFileA(folder.file("TavFn.dat").c_str()));
    EXPECT_EQ(SendMessageA(panel.wnd(), kUserProgramsChanged, 0, 0), 0);
    Key('Q');
    harness::PumpMessages(1500);
    EXPECT_EQ(folder.CountStarted("user1.exe|"), 2);
    EXPECT_EQ(folder.CountStarted("user2.exe|"), 1);
    EXPECT_EQ(folder.CountStarted("user 5.exe|"), 1);
    EXPECT_EQ(folder.Started().size(), 4u);
    EXPECT_TRUE(ReadFileBytes(folder.file("TavFn.dat")).empty());
}

// Tray "Exit" with a controller: the link closes without a word to the
// controller, the relay stops, the settings are saved.
TEST_F(PanelLinkTest, TrayExitClosesTheLinkWithoutSending) {
    StartSynchronised();
    harness::PumpMessages(1500);
    ASSERT_NE(harness::WaitForWindow("RudWin", 5000), nullptr);
    const size_t sent = controller.ReceivedBytes().size();
    ASSERT_TRUE(DeleteFileA(folder.file("TavWin.dat").c_str()));
    EXPECT_EQ(panel.ExitFromTray(), 1u);
    EXPECT_TRUE(controller.WaitForPanelGone(5000));
    EXPECT_EQ(controller.ReceivedBytes().size(), sent);
    EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat")).size(), 256u);
    EXPECT_TRUE(harness::WaitForNoWindow("RudWin", 5000));
}

// Without a controller: one attempt every 500 ms, the label "XCOM-EO", and
// on the first success the port number the attempts have reached, 3..32 and
// round again.
TEST(PanelNoController, AttemptsEveryHalfSecondAndThePortNumberWraps) {
    sim::SimulatedController controller;  // not plugged in
    PanelFolder folder;
    Panel panel(folder);
    const sim::StandInCounters base = sim::ReadStandInCounters();
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM-EO"; }, 5000));
    EXPECT_FALSE(panel.ItemEnabled(kLinkLabel));

    // Attempt rate over five seconds.
    harness::PumpMessages(1000);
    const DWORD windowStart = GetTickCount();
    const long atStart = sim::ReadStandInCounters().listsCreated;
    harness::PumpMessages(5000);
    const long inFive = sim::ReadStandInCounters().listsCreated - atStart;
    const DWORD window = GetTickCount() - windowStart;
    std::printf("%ld connect attempts in %lu ms\n", inFive, static_cast<unsigned long>(window));
    EXPECT_TRUE(RepeatsEvery(inFive, window, 500));

    // More than one round of port numbers, then the controller appears.
    ASSERT_TRUE(harness::WaitFor([&] { return sim::ReadStandInCounters().listsCreated - base.listsCreated >= 33; },
                                 30000));
    EXPECT_EQ(panel.ItemText(kLinkLabel), "XCOM-EO");
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(controller.WaitForPanel(5000));
    harness::PumpMessages(1200);
    const sim::StandInCounters now = sim::ReadStandInCounters();
    const long attempts = now.listsCreated - base.listsCreated;  // the last one succeeded
    char expected[16];
    std::snprintf(expected, sizeof expected, "XCOM%ld", 3 + (attempts - 1) % 30);
    EXPECT_EQ(panel.ItemText(kLinkLabel), expected) << attempts << " attempts";
    EXPECT_EQ(now.listsDestroyed - base.listsDestroyed, attempts) << "every device list freed";
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemEnabled(kLinkLabel); }, 10000));
}

}  // namespace
