// TavFn under Wine beside a "TavWin" window of the test: the start rule, the
// key map window and its legend, "TavFn.dat" created, rewritten on OK
// (keeping what TavFn does not show) and untouched otherwise, 0x414 sent
// only after the file is complete, a file that cannot be written or is held
// by another program at start-up, the Test messages, the About box, the
// version resource and the ways it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FnKeysSupport.h"
#include "Harness.h"
#include "PanelSupport.h"

using namespace fnkeys_test;
using harness::ChildProcess;
using panel_test::ReadFileBytes;

namespace {

std::string FileText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A "TavWin" window in the test process that keeps, for each 0x414, what
// "TavFn.dat" held at that moment. Pump messages (harness::WaitFor does).
class SnapshotPanel {
public:
    explicit SnapshotPanel(std::string file) : file_(std::move(file)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TavFnTestPanel";
        RegisterClassA(&wc);
        wnd_ = CreateWindowA("TavFnTestPanel", "TavWin", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                             wc.hInstance, nullptr);
        SetWindowLongPtrA(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~SnapshotPanel() { DestroyWindow(wnd_); }
    SnapshotPanel(const SnapshotPanel&) = delete;
    SnapshotPanel& operator=(const SnapshotPanel&) = delete;
    // The file as each notice found it, in arrival order.
    const std::vector<std::string>& notices() const { return notices_; }
    bool WaitForNotices(size_t n, DWORD ms = 5000) const {
        return harness::WaitFor([&] { return notices_.size() >= n; }, ms);
    }

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<SnapshotPanel*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
        if (self && msg == 0x414 && w == 0 && l == 0) {
            self->notices_.push_back(FileText(self->file_));
            return 0;
        }
        return DefWindowProcA(wnd, msg, w, l);
    }
    std::string file_;
    HWND wnd_ = nullptr;
    std::vector<std::string> notices_;
};

long RunAndWaitForExit(const harness::WorkDir& dir, ChildProcess& fn) {
    return harness::RunToExit(fn, dir.file("TavFn.exe"), dir.path(), 10000);
}

TEST(TavFnStart, RefusesWithoutAPanelWindowAndWhenATavFnWindowExists) {
    ASSERT_EQ(FindWindowA(nullptr, "TavWin"), nullptr);
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromBin("TavFn.exe"));
    {
        ChildProcess fn;
        EXPECT_EQ(RunAndWaitForExit(dir, fn), 1) << "no panel";
        EXPECT_EQ(harness::CountWindows("TavFn"), 0);
    }
    SnapshotPanel panel(dir.file("TavFn.dat"));
    harness::RecordingWindow earlier("TavFn");
    {
        ChildProcess fn;
        EXPECT_EQ(RunAndWaitForExit(dir, fn), 1) << "a second copy";
        EXPECT_EQ(harness::CountWindows("TavFn"), 1);
    }
    EXPECT_TRUE(ReadFileBytes(dir.file("TavFn.dat")).empty()) << "a refused start touches no file";
}

TEST(TavFnStart, VersionResourceIs1050) {
    DWORD high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(harness::BinDir() + "\\TavFn.exe", high, low));
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(low, 0x00050000u);
}

// TavFn running beside the test's panel window, started on the file the
// test wrote first (or none).
class TavFnTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.CopyFromBin("TavFn.exe")); }
    void TearDown() override {
        if (fn.Running()) {
            if (wnd && IsWindow(wnd)) PostMessageA(wnd, WM_QUIT, 0, 0);
            EXPECT_TRUE(fn.WaitExit(5000));
        }
    }
    void Start() {
        ASSERT_TRUE(fn.Start(dir.file("TavFn.exe"), dir.path()));
        wnd = harness::WaitForProcessWindow(fn.pid(), "TavFn", 10000);
        ASSERT_NE(wnd, nullptr);
    }
    std::string File() const { return FileText(dir.file("TavFn.dat")); }
    void WriteFile(const std::string& text) const { ASSERT_TRUE(panel_test::WriteText(dir.file("TavFn.dat"), text)); }
    std::string Label(int slot) const { return ItemText(wnd, kSlotLabel + 2 * slot); }

    harness::WorkDir dir;
    SnapshotPanel panel{dir.file("TavFn.dat")};
    ChildProcess fn;
    HWND wnd = nullptr;
};

TEST_F(TavFnTest, WithoutAFileStartsWithTheDefaultFileAndEmptyLabels) {
    Start();
    EXPECT_EQ(File(), Lines({}));
    EXPECT_EQ(File().size(), 30u);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Label(slot), "") << slot;
    EXPECT_TRUE(panel.notices().empty()) << "loading tells nobody";
}

TEST_F(TavFnTest, KeyMapWindowLegendAndSlotButtons) {
    WriteFile(Lines({"C:\\Tools\\zed.exe", "zed.exe", "zed", "", "", "", "", "", "", "", "", "", "C:\\b b\\b.exe",
                     "b.exe", "b"}));
    Start();
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    const char* keys = "ZXCVB";
    const char* labels[] = {"zed.exe", "", "", "", "b.exe"};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        HWND button = GetDlgItem(wnd, kSlotButton + 2 * slot);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(TextOf(button), std::string(1, keys[slot]));
        EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & BS_ICON);
        EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & BS_FLAT);
        EXPECT_NE(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), 0) << "the key icon";
        EXPECT_EQ(Label(slot), labels[slot]);
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(wnd, kSlotLabel + 2 * slot), GWL_EXSTYLE) & WS_EX_STATICEDGE);
    }
    for (const char* text : {"+", " Resolution", " Explorer", " TavBat", " TavTimer", " LAN(WiFi) Mode",
                             " Internet Explorer", " Print Screen", " TavWin", " TavFn", " Hanja",
                             " Scroll(Wheel) Up", " Scroll(Wheel) Down"})
        EXPECT_NE(FindWindowExA(wnd, nullptr, "Static", text), nullptr) << text;
    EXPECT_NE(FindWindowExA(wnd, nullptr, "Button", "User Programs"), nullptr);
    EXPECT_FALSE(panel_test::PaintedScreenshot(wnd, "TavFn").empty());
}

TEST_F(TavFnTest, OkWritesTheFileBeforeTellingThePanelAndShowsTheLabel) {
    WriteFile(Lines({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b\\b.exe", "b.exe", "b"}));
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(GetWindowLongA(setting, GWL_STYLE) & WS_SYSMENU, 0) << "no system menu";
    EXPECT_NE(SendMessageA(GetDlgItem(setting, kKeyIcon), STM_GETICON, 0, 0), 0);
    EXPECT_NE(SendMessageA(GetDlgItem(setting, kOpenButton), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    FillSetting(setting, "C:\\Program Files\\My Tool\\tool.v2.exe", "tool.v2.exe", "tool.v2");
    EXPECT_FALSE(panel_test::PaintedScreenshot(setting, "TavFn-setting").empty());
    ASSERT_TRUE(CloseSetting(setting, IDOK));

    const std::string expected = Lines({"C:\\Program Files\\My Tool\\tool.v2.exe", "tool.v2.exe", "tool.v2", "",
                                        "", "", "", "", "", "", "", "", "C:\\b\\b.exe", "b.exe", "b"});
    ASSERT_TRUE(panel.WaitForNotices(1));
    EXPECT_EQ(panel.notices()[0], expected) << "the file was complete when 0x414 came";
    EXPECT_EQ(File(), expected);
    EXPECT_EQ(Label(0), "tool.v2.exe");

    // The setting shows the slot's stored values next time; emptying all
    // three fields clears the slot.
    setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(ItemText(setting, kFilenameEdit), "C:\\Program Files\\My Tool\\tool.v2.exe");
    EXPECT_EQ(ItemText(setting, kProcessEdit), "tool.v2.exe");
    EXPECT_EQ(ItemText(setting, kTitleEdit), "tool.v2");
    FillSetting(setting, "", "", "");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(2));
    EXPECT_EQ(File(), Lines({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b\\b.exe", "b.exe", "b"}));
    EXPECT_EQ(Label(0), "");
}

TEST_F(TavFnTest, UnchangedOkStillRewritesTheFileAndNotifies) {
    // LF line ends, a last line without an end, lines after the fifteenth.
    std::string odd;
    for (int i = 0; i < 12; ++i) odd += "\n";
    odd += "C:\\b.exe\nb.exe\nb\nextra line\nlast";
    WriteFile(odd);
    Start();
    EXPECT_EQ(File(), odd) << "loading leaves an existing file alone";
    EXPECT_EQ(Label(4), "b.exe");
    HWND setting = OpenSetting(wnd, fn.pid(), 4);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(ItemText(setting, kFilenameEdit), "C:\\b.exe");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(1));
    EXPECT_EQ(File(), Lines({"", "", "", "", "", "", "", "", "", "", "", "", "C:\\b.exe", "b.exe", "b"}) +
                          "extra line\r\nlast\r\n")
        << "CR LF lines, the ones past the fifteenth kept";
}

// What TavFn cannot show (a line longer than a field, text after a zero
// byte, lines past the fifteenth) survives OK on another slot, and the
// panel finds in the file what it found before.
TEST_F(TavFnTest, OkOnOneSlotKeepsWhatTheOthersHeld) {
    const std::string longLine(1500, 'L');
    const std::string withZero("C:\\b.exe\0hidden", 16);
    const std::string before = Lines({longLine, "long.exe", "long", "", "", "", "", "", "", "", "", "", withZero,
                                      "b.exe", "b"}) + "sixteenth\r\nseventeenth\r\n";
    WriteFile(before);
    Start();
    EXPECT_EQ(Label(0), "long.exe");
    EXPECT_EQ(Label(4), "b.exe");
    HWND setting = OpenSetting(wnd, fn.pid(), 2);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\c.exe", "c.exe", "c");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(1));
    EXPECT_EQ(File(), Lines({longLine, "long.exe", "long", "", "", "", "C:\\c.exe", "c.exe", "c", "", "", "",
                             withZero, "b.exe", "b"}) + "sixteenth\r\nseventeenth\r\n");
    EXPECT_EQ(Label(2), "c.exe");
}

TEST_F(TavFnTest, CancelAndTestChangeNeitherTheSlotNorTheFile) {
    const std::string before = Lines({"C:\\z.exe", "z.exe", "z"});
    WriteFile(before);
    ASSERT_TRUE(dir.CopyFromTestBin("ProgramRecorder.exe", "user1.exe"));
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    const DWORD pid = fn.pid();

    const struct {
        const char* what;
        std::string filename, process;
        const char* message;  // nullptr: the program starts and nothing is shown
    } tests[] = {
        {"no filename", "", "x.exe", "Error : No Filename"},
        {"no process", dir.file("user1.exe"), "", "Error : Invalid Process"},
        {"a file that is not there", dir.file("missing.exe"), "missing.exe",
         "Error : The specified file was not found."},
        {"a program that starts", dir.file("user1.exe"), "user1.exe", nullptr},
    };
    for (const auto& t : tests) {
        SCOPED_TRACE(t.what);
        FillSetting(setting, t.filename, t.process, "title");
        Click(setting, kTestButton);
        if (t.message) {
            HWND box = panel_test::WaitForMessageBox(pid, "TavFn", 5000);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(panel_test::MessageBoxText(box), t.message);
            EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
            EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
            EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
        } else {
            EXPECT_TRUE(harness::WaitFor([&] { return FileText(dir.file("started.log")) == "user1.exe|\r\n"; }, 10000));
            harness::PumpMessages(500);
            EXPECT_EQ(panel_test::FindMessageBox(pid, "TavFn"), nullptr);
        }
    }
    EXPECT_EQ(FileText(dir.file("started.log")), "user1.exe|\r\n") << "only the last one ran";
    EXPECT_TRUE(IsWindow(setting)) << "Test does not close the dialog";
    ASSERT_TRUE(CloseSetting(setting, IDCANCEL));
    harness::PumpMessages(500);
    EXPECT_TRUE(panel.notices().empty());
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Label(0), "z.exe");
}

// The file dialog as the user works it: a name typed into its file name box
// and its Open button; a multiple selection gives the first file. Whatever
// folder the dialog went to, "TavFn.dat" stays in the program's folder.
TEST_F(TavFnTest, OpenFillsTheFieldsFromTheChosenFileAndKeepsTheWorkingFolder) {
    const std::string sub = dir.file("My Tools");
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    for (const char* name : {"tool.v2.exe", "README", "a.exe", "b.exe"})
        ASSERT_TRUE(panel_test::WriteText(sub + "\\" + name, "x"));
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 1);
    ASSERT_NE(setting, nullptr);
    const struct {
        const char* typed;  // into the file name box; nullptr: Cancel
        std::string filename, process, title;
    } choices[] = {
        {"tool.v2.exe", sub + "\\tool.v2.exe", "tool.v2.exe", "tool.v2"},
        {"README", sub + "\\README", "README", "README"},
        {"\"b.exe\" \"a.exe\"", sub + "\\b.exe", "b.exe", "b"},
        {nullptr, sub + "\\b.exe", "b.exe", "b"},
    };
    bool first = true;
    for (const auto& c : choices) {
        SCOPED_TRACE(c.typed ? c.typed : "Cancel");
        Click(setting, kOpenButton);
        HWND open = panel_test::WaitForMessageBox(fn.pid(), "Open", 5000);
        ASSERT_NE(open, nullptr);
        HWND name = GetDlgItem(open, 0x47C);  // the file name box
        if (!name) name = GetDlgItem(open, 0x480);
        ASSERT_NE(name, nullptr);
        if (first) {
            // Into the sub-folder first, as a user would.
            SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sub.c_str()));
            PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            harness::PumpMessages(700);
            ASSERT_TRUE(IsWindow(open)) << "a folder is opened, not chosen";
            first = false;
        }
        if (c.typed) {
            SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
            PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        } else {
            PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        ASSERT_TRUE(harness::WaitFor([&] { return !IsWindow(open); }, 5000));
        EXPECT_TRUE(harness::WaitFor([&] { return ItemText(setting, kFilenameEdit) == c.filename; }, 10000))
            << ItemText(setting, kFilenameEdit);
        EXPECT_EQ(ItemText(setting, kProcessEdit), c.process);
        EXPECT_EQ(ItemText(setting, kTitleEdit), c.title);
    }
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(1));
    EXPECT_EQ(File(), Lines({"", "", "", sub + "\\b.exe", "b.exe", "b"}));
    EXPECT_EQ(FileText(sub + "\\TavFn.dat"), "") << "not written where the dialog went";
}

// A file that cannot be written: the user is told once, the label keeps
// what the file holds (what the panel runs), the setting keeps the user's
// input, the panel is still told (and reads the unchanged file), and the
// next save that can writes everything confirmed.
TEST_F(TavFnTest, FileThatCannotBeWrittenIsReportedOnceAndTheInputKept) {
    const std::string before = Lines({"C:\\z.exe", "z.exe", "z"});
    WriteFile(before);
    // Held open by the test for reading only: others may read it, not write.
    const HANDLE held = CreateFileA(dir.file("TavFn.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\new.exe", "new.exe", "new");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    HWND box = panel_test::WaitForMessageBox(fn.pid(), "TavFn", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel_test::MessageBoxText(box), "Error :: Can not save data (3)\nTavFn.dat");
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    harness::PumpMessages(300);
    EXPECT_TRUE(panel.notices().empty()) << "the file did not change: the panel is not told";
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Label(0), "z.exe") << "the label claims nothing that is not stored";
    setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(ItemText(setting, kFilenameEdit), "C:\\new.exe") << "the input is kept";
    ASSERT_TRUE(CloseSetting(setting, IDCANCEL));

    // Another slot, the same failure: silent.
    setting = OpenSetting(wnd, fn.pid(), 1);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\x.exe", "x.exe", "x");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    harness::PumpMessages(500);
    EXPECT_EQ(panel_test::FindMessageBox(fn.pid(), "TavFn"), nullptr);
    EXPECT_TRUE(panel.notices().empty());
    EXPECT_EQ(File(), before);

    CloseHandle(held);
    setting = OpenSetting(wnd, fn.pid(), 4);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\b.exe", "b.exe", "b");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(1));
    const std::string all = Lines({"C:\\new.exe", "new.exe", "new", "C:\\x.exe", "x.exe", "x", "", "", "", "", "",
                                   "", "C:\\b.exe", "b.exe", "b"});
    EXPECT_EQ(panel.notices()[0], all);
    EXPECT_EQ(Label(0), "new.exe");
    EXPECT_EQ(Label(1), "x.exe");
    EXPECT_EQ(Label(4), "b.exe");
    harness::PumpMessages(300);
    EXPECT_EQ(panel_test::FindMessageBox(fn.pid(), "TavFn"), nullptr);
}

// Held without sharing by another program (a backup) while TavFn starts: it
// waits a moment, shows empty slots and neither replaces nor writes the
// file; OK while it is still held is reported, and the panel is not told.
// Once it is free, the next read (TavFn's own retry, or the next OK) keeps
// the slots the user set, takes the others from the file, saves, and the
// labels show them.
TEST_F(TavFnTest, FileHeldAtStartUpIsReadByTheFirstSaveThatCan) {
    const std::string before = Lines({"C:\\z.exe", "z.exe", "z", "", "", "", "", "", "", "", "", "", "C:\\b.exe",
                                      "b.exe", "b"}) + "extra\r\n";
    WriteFile(before);
    HANDLE held = CreateFileA(dir.file("TavFn.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const DWORD started = GetTickCount();
    Start();
    EXPECT_GE(GetTickCount() - started, 1500u) << "waited a moment for the file";
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Label(slot), "") << slot;

    HWND setting = OpenSetting(wnd, fn.pid(), 1);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\x.exe", "x.exe", "x");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    HWND box = panel_test::WaitForMessageBox(fn.pid(), "TavFn", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel_test::MessageBoxText(box), "Error :: Can not save data (3)\nTavFn.dat");
    EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    EXPECT_TRUE(panel.notices().empty());
    CloseHandle(held);
    EXPECT_EQ(File(), before) << "never written over";

    setting = OpenSetting(wnd, fn.pid(), 3);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\v.exe", "v.exe", "v");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    const std::string merged = Lines({"C:\\z.exe", "z.exe", "z", "C:\\x.exe", "x.exe", "x", "", "", "", "C:\\v.exe",
                                      "v.exe", "v", "C:\\b.exe", "b.exe", "b"}) + "extra\r\n";
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.notices().empty() && panel.notices().back() == merged; },
                                 10000));
    EXPECT_EQ(File(), merged);
    const char* labels[] = {"z.exe", "x.exe", "", "v.exe", "b.exe"};
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Label(slot), labels[slot]) << slot;
    harness::PumpMessages(300);
    EXPECT_EQ(panel_test::FindMessageBox(fn.pid(), "TavFn"), nullptr);
}

// "TavFn.dat" of 20 lines on a small drive that is full (a tmpfs of the
// test's fixture, TAV_SMALL_DRIVE_DIR): OK cannot save, and the file keeps
// every line whole, no temporary file stays, the label shows what the file
// holds and the panel is not told. With room again, the next OK saves.
TEST_F(TavFnTest, FileOnAFullDriveKeepsEverySlotAndThePanelIsNotTold) {
    char small[MAX_PATH] = {};
    if (GetEnvironmentVariableA("TAV_SMALL_DRIVE_DIR", small, sizeof small) == 0)
        GTEST_SKIP() << "no small drive";
    const std::string folder = std::string(small) + "\\fnkeys";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string data = folder + "\\TavFn.dat";
    const std::string filler = folder + "\\filler.bin";
    std::string before = Lines({"C:\\Tools\\z.exe", "z.exe", "z", "", "", "", "", "", "", "C:\\Program Files\\v.exe",
                                "v.exe", "v", "C:\\b.exe", "b.exe", "b"});
    for (int line = 16; line <= 20; ++line) before += std::string(700, static_cast<char>('a' + line - 16)) + "\r\n";
    ASSERT_TRUE(panel_test::WriteText(data, before));
    if (!panel_test::FillDrive(filler)) {
        DeleteFileA(data.c_str());
        RemoveDirectoryA(folder.c_str());
        GTEST_SKIP() << "the drive is not small";
    }
    ASSERT_TRUE(fn.Start(dir.file("TavFn.exe"), folder));
    wnd = harness::WaitForProcessWindow(fn.pid(), "TavFn", 10000);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Label(0), "z.exe");

    HWND setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\Tools\\new.exe", "new.exe", "new");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    HWND box = panel_test::WaitForMessageBox(fn.pid(), "TavFn", 5000);
    ASSERT_NE(box, nullptr);
    const std::string text = panel_test::MessageBoxText(box);
    EXPECT_TRUE(text == "Error :: Can not save data (2)\nTavFn.dat" || text == "Error :: Can not save data (3)\nTavFn.dat")
        << text;
    EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    harness::PumpMessages(300);
    EXPECT_EQ(FileText(data), before) << "every slot and line kept whole";
    EXPECT_EQ(GetFileAttributesA((data + ".saving~").c_str()), INVALID_FILE_ATTRIBUTES) << "no temporary file left";
    EXPECT_EQ(Label(0), "z.exe") << "the label shows what the file holds";
    EXPECT_TRUE(panel.notices().empty()) << "the panel is not told";

    DeleteFileA(filler.c_str());
    setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    std::string after = before;
    after.replace(0, std::string("C:\\Tools\\z.exe\r\nz.exe\r\nz").size(), "C:\\Tools\\new.exe\r\nnew.exe\r\nnew");
    ASSERT_TRUE(panel.WaitForNotices(1)) << "told after the save that worked";
    EXPECT_EQ(FileText(data), after);
    EXPECT_EQ(Label(0), "new.exe");
    PostMessageA(wnd, WM_QUIT, 0, 0);
    EXPECT_TRUE(fn.WaitExit(5000));
    DeleteFileA(data.c_str());
    RemoveDirectoryA(folder.c_str());
}

// Fields longer than a line of the file can hold are not taken: the edits
// stop at 1023 characters.
TEST_F(TavFnTest, EditsHoldAtMostTheLongestField) {
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 2);
    ASSERT_NE(setting, nullptr);
    for (int id : {kFilenameEdit, kProcessEdit, kTitleEdit})
        EXPECT_EQ(SendMessageA(GetDlgItem(setting, id), EM_GETLIMITTEXT, 0, 0), 1023) << id;
    const std::string longest(1023, 'a');
    FillSetting(setting, longest, "p", "t");
    ASSERT_TRUE(CloseSetting(setting, IDOK));
    ASSERT_TRUE(panel.WaitForNotices(1));
    EXPECT_EQ(File(), Lines({"", "", "", "", "", "", longest, "p", "t"}));
}

TEST_F(TavFnTest, QuitWhileTheSettingIsOpenEndsTheProgramAndStoresNothing) {
    const std::string before = Lines({"C:\\z.exe", "z.exe", "z"});
    WriteFile(before);
    Start();
    HWND setting = OpenSetting(wnd, fn.pid(), 0);
    ASSERT_NE(setting, nullptr);
    FillSetting(setting, "C:\\other.exe", "other.exe", "other");
    PostMessageA(wnd, WM_QUIT, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(fn.WaitExit(5000, &code));
    EXPECT_EQ(code, 0u);
    harness::PumpMessages(300);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(panel.notices().empty());
}

TEST_F(TavFnTest, EscapeClosesTheWindowAndEndsTheProgram) {
    Start();
    PostMessageA(wnd, WM_KEYDOWN, VK_ESCAPE, 1);
    DWORD code = 99;
    ASSERT_TRUE(fn.WaitExit(5000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harness::WaitForNoWindow("TavFn", 10000));
}

TEST_F(TavFnTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    Start();
    for (WPARAM command : {0x0010u, 0x001Fu}) {
        SCOPED_TRACE(command);
        PostMessageA(wnd, WM_SYSCOMMAND, command, 0);
        HWND about = harness::WaitForBoxWithOk("About TavFn", 5000);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(harness::WindowProcess(about), fn.pid());
        EXPECT_NE(FindWindowExA(about, nullptr, "Static", "TavFn v1.05"), nullptr);
        EXPECT_NE(FindWindowExA(about, nullptr, "Button", "OK"), nullptr);
        if (command == 0x0010u) panel_test::PaintedScreenshot(about, "TavFn-about");
        PostMessageA(about, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(harness::WaitForNoWindow("About TavFn", 5000));
    }
    PostMessageA(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return IsIconic(wnd) != FALSE; }, 10000));
    EXPECT_TRUE(fn.Running());
}

}  // namespace
