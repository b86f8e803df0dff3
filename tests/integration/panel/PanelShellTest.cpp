// TavWin's shell under Wine, without a controller: single instance, start-up
// hidden with the relay, window behaviour, tray icon and menu, About box,
// companion buttons, and the exit sequence.
#include <gtest/gtest.h>

#include "PanelSupport.h"

using namespace panel_test;

namespace {

// gtest builds a new fixture object for each test, so a test may delete "TavWin.dat" or end the
// panel without touching the next test's objects. The PanelRelay and PanelTray tests do without
// this fixture, because they need a window or a taskbar in place before the panel starts.
class PanelShellTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the bodies can take a started panel
    // for granted.
    void SetUp() override { ASSERT_TRUE(panel.Start()); }
    // Has to stay declared before the panel: members are initialised in the order of declaration
    // and the panel is built from the folder. Destruction runs the other way, so the panel goes
    // first.
    PanelFolder folder;
    Panel panel{folder};
};

// The exit code alone proves little, since a normal exit from the tray gives 1 as well. The single
// "TavWin" window and the first process still running show that the second one gave way.
TEST_F(PanelShellTest, SecondInstanceEndsWithOneAndShowsNothing) {
    harness::ChildProcess second;
    ASSERT_TRUE(second.Start(folder.file("TavWin.exe"), folder.dir().path()));
    DWORD code = 0;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(harness::CountWindows("TavWin"), 1);
    EXPECT_TRUE(panel.process().Running());
}

TEST_F(PanelShellTest, StartsHiddenWithTheRelayAndNoControllerLabel) {
    EXPECT_TRUE(harness::WaitFor([&] { return panel.ItemText(kLinkLabel) == "XCOM-EO"; }, 5000))
        << panel.ItemText(kLinkLabel);
    EXPECT_FALSE(panel.ItemEnabled(kLinkLabel)) << "greyed until synchronised";
    EXPECT_EQ(panel.ItemText(kProductText), "");
    EXPECT_FALSE(panel.ItemVisible(kPmTestBox));
    // Something that must not happen cannot be waited for, so the test lets a second pass before
    // it checks that the window is still hidden.
    harness::PumpMessages(1000);
    EXPECT_FALSE(panel.Visible());
    HWND relay = harness::WaitForWindow("RudWin", 10000);
    ASSERT_NE(relay, nullptr) << "TavMsg was started";
    EXPECT_FALSE(IsWindowVisible(relay));
    // Leaves time for a second relay that comes up late; the count after it would then be 2.
    harness::PumpMessages(1000);
    EXPECT_EQ(harness::CountWindows("RudWin"), 1);
}

// The same click shows a hidden panel and hides a shown one. Other tests rely on this toggle, so
// they have to know which state the panel is in before they click.
TEST_F(PanelShellTest, TrayLeftClickShowsCentredThenHides) {
    EXPECT_EQ(panel.TrayClick(WM_LBUTTONDOWN), 0);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    EXPECT_TRUE(panel.Centred());
    panel.TrayClick(WM_LBUTTONDOWN);
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));
    // Other mouse messages do nothing.
    for (UINT m : {static_cast<UINT>(WM_MOUSEMOVE), static_cast<UINT>(WM_LBUTTONUP),
                   static_cast<UINT>(WM_LBUTTONDBLCLK), static_cast<UINT>(WM_RBUTTONUP)})
        panel.TrayClick(m);
    harness::PumpMessages(300);
    EXPECT_FALSE(panel.Visible());
}

// Each pass has to end with the panel hidden, because the next one begins with a tray click that
// must show it.
TEST_F(PanelShellTest, EnterEscAndCloseBoxHideAndKeepRunning) {
    const struct {
        const char* what;
        UINT message;
        WPARAM w;
    } ways[] = {
        {"Enter", WM_COMMAND, IDOK},
        {"Esc", WM_COMMAND, IDCANCEL},
        {"close box", WM_CLOSE, 0},
        {"system menu close", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        panel.TrayClick(WM_LBUTTONDOWN);
        ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
        SendMessageA(panel.wnd(), way.message, way.w, 0);
        EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));
        EXPECT_TRUE(panel.process().Running());
        EXPECT_TRUE(panel.Answers());
    }
}

TEST_F(PanelShellTest, ShowingIsRefusedWhileTheShownFlagIsClear) {
    // No tray click has come before, so the panel has not been asked to show itself. ShowWindow
    // and SetWindowPos with SWP_SHOWWINDOW are two separate ways to show a window from outside,
    // and neither may succeed.
    ShowWindow(panel.wnd(), SW_SHOWNORMAL);
    SetWindowPos(panel.wnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    harness::PumpMessages(500);
    EXPECT_FALSE(panel.Visible());
}

// A display change re-centres the shown dialog and never shows a hidden one.
TEST_F(PanelShellTest, DisplayChangeRecentresOnlyTheShownDialog) {
    // The message carries 32 bits per pixel, with the width 1024 in the low word and the height
    // 600 in the high word. Sending it only tells the panel of a change; the display mode itself
    // is not touched.
    SendMessageA(panel.wnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 600));
    harness::PumpMessages(300);
    EXPECT_FALSE(panel.Visible());
    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    // Moves the dialog off centre; SWP_NOSIZE makes the two zero sizes ignored. The wait that
    // follows matters: once the dialog is known to be off centre, being centred later must come
    // from the second WM_DISPLAYCHANGE.
    SetWindowPos(panel.wnd(), nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(harness::WaitFor([&] { return !panel.Centred(); }, 10000));
    SendMessageA(panel.wnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 600));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Centred(); }, 10000));
    EXPECT_TRUE(panel.Visible());
}

TEST_F(PanelShellTest, TrayMenuShowCancelAndClickOutside) {
    ASSERT_TRUE(panel.ChooseFromTrayMenu(0));  // outside: nothing
    harness::PumpMessages(300);
    EXPECT_FALSE(panel.Visible());
    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuCancel));
    harness::PumpMessages(300);
    EXPECT_FALSE(panel.Visible());
    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuShow));
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    EXPECT_TRUE(panel.Centred());
    // Cancel was tried above on a hidden panel. This second round on a shown one tells "leaves it
    // as it was" from "hides it".
    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuCancel));
    harness::PumpMessages(300);
    EXPECT_TRUE(panel.Visible()) << "Cancel leaves the panel as it was";
    EXPECT_TRUE(panel.process().Running());
}

TEST_F(PanelShellTest, TrayExitSavesStopsTheRelayAndEndsWithOne) {
    // Waits until the relay is up. Without this, the check at the end that no "RudWin" window is
    // left could pass because the relay had not started yet.
    ASSERT_NE(harness::WaitForWindow("RudWin", 10000), nullptr);
    // The start-up wrote the default record; remove it to see the exit save.
    ASSERT_EQ(ReadFileBytes(folder.file("TavWin.dat")), DefaultSettings());
    ASSERT_TRUE(DeleteFileA(folder.file("TavWin.dat").c_str()));
    EXPECT_EQ(panel.ExitFromTray(), 1u);
    const std::vector<uint8_t> saved = ReadFileBytes(folder.file("TavWin.dat"));
    ASSERT_EQ(saved.size(), 256u);
    std::vector<uint8_t> expected = DefaultSettings();
    for (size_t i = 40; i < 48; ++i) expected[i] = 0;  // only the default record fills 40 and 44
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(harness::WaitForNoWindow("RudWin", 5000)) << "TavMsg stopped";
    EXPECT_TRUE(harness::WaitForNoWindow("TavWin", 10000));
}

TEST_F(PanelShellTest, TaskbarRestartAnswersOneAndKeepsRunning) {
    // Windows gives the same number to every program that registers the same string, so this is
    // the value the panel knows the taskbar's broadcast by.
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    EXPECT_EQ(SendMessageA(panel.wnd(), taskbarCreated, 0, 0), 1);
    EXPECT_EQ(SendMessageA(panel.wnd(), taskbarCreated, 0, 0), 1);
    EXPECT_TRUE(panel.Answers());
    // The menu still works after the icon came back.
    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuShow));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
}

TEST_F(PanelShellTest, AboutBoxFromTheSystemMenu) {
    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    // Posted, not sent: the message box runs its own loop inside the handler, so SendMessageA
    // would not return until the box was closed, and the test is what closes it. Command 16 lies
    // below 0xF000, where the system's own commands such as SC_MINIMIZE begin.
    PostMessageA(panel.wnd(), WM_SYSCOMMAND, 16, 0);
    HWND about = WaitForMessageBox(panel.pid(), "About TavWin", 5000);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(MessageBoxText(about), "TavWin v1.42");
    PaintedScreenshot(about, "TavWin-about");
    EXPECT_TRUE(PressMessageBoxButton(about, IDOK));
    EXPECT_TRUE(panel.Visible());
    // Another system command still does its usual work.
    SendMessageA(panel.wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return IsIconic(panel.wnd()) != FALSE; }, 10000));
}

TEST_F(PanelShellTest, CompanionButtonsStartAndHideThenStopAndStay) {
    const struct {
        int button;
        const char* title;
        const char* file;
    } companions[] = {
        {kBatteryButton, "TavBat", "TavBat.exe"},
        {kTimerButton, "TavTimer", "TavTimer.exe"},
        {kFnKeysButton, "TavFn", "TavFn.exe"},
    };
    for (const auto& c : companions) {
        SCOPED_TRACE(c.title);
        panel.TrayClick(WM_LBUTTONDOWN);
        ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
        panel.Click(c.button);
        ASSERT_TRUE(folder.WaitForStarted(std::string(c.file) + "|", 10000));
        // The second click below is meant to meet a running companion, so its window must exist
        // first.
        ASSERT_NE(harness::WaitForWindow(c.title, 10000), nullptr);
        EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000)) << "hidden after a start";

        panel.TrayClick(WM_LBUTTONDOWN);
        ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
        panel.Click(c.button);
        EXPECT_TRUE(folder.WaitForStarted(std::string(c.file) + "|quit", 10000));
        EXPECT_TRUE(harness::WaitForNoWindow(c.title, 5000));
        harness::PumpMessages(300);
        EXPECT_TRUE(panel.Visible()) << "stays shown after closing a companion";
        // Still one plain entry after two clicks: the second click left a "quit" entry instead of
        // another plain start.
        EXPECT_EQ(folder.CountStarted(std::string(c.file) + "|"), 1);
        // Hides the panel again, so that the next companion's first tray click shows it.
        panel.TrayClick(WM_LBUTTONDOWN);
        ASSERT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));
    }
}

TEST_F(PanelShellTest, EndSessionRunsTheExitSequenceOnce) {
    ASSERT_NE(harness::WaitForWindow("RudWin", 10000), nullptr);
    // With the start-up's file gone, a "TavWin.dat" found later can only come from a new save. The
    // same step is repeated below before the second exit sequence.
    ASSERT_TRUE(DeleteFileA(folder.file("TavWin.dat").c_str()));
    // Another program cancelled the logoff: the panel stays as it was.
    SendMessageA(panel.wnd(), WM_ENDSESSION, FALSE, 0);
    harness::PumpMessages(500);
    EXPECT_TRUE(ReadFileBytes(folder.file("TavWin.dat")).empty()) << "no exit save";
    EXPECT_NE(FindWindowA(nullptr, "RudWin"), nullptr) << "TavMsg still runs";
    panel.TrayClick(WM_LBUTTONDOWN);
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000)) << "the panel still answers";
    panel.TrayClick(WM_LBUTTONDOWN);
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));

    // The session really ends.
    SendMessageA(panel.wnd(), WM_ENDSESSION, TRUE, 0);
    // Read straight after SendMessageA, without waiting: the save has to be finished before the
    // panel returns from WM_ENDSESSION, as Windows may end the process after that.
    EXPECT_EQ(ReadFileBytes(folder.file("TavWin.dat")).size(), 256u) << "saved";
    EXPECT_TRUE(harness::WaitForNoWindow("RudWin", 5000)) << "TavMsg stopped";
    // A second exit sequence (the window's destruction) does nothing: no
    // second save.
    ASSERT_TRUE(DeleteFileA(folder.file("TavWin.dat").c_str()));
    // Sending WM_DESTROY runs the panel's handler but does not destroy the window, which is why
    // the panel can still be asked for an answer at the end.
    SendMessageA(panel.wnd(), WM_DESTROY, 0, 0);
    SendMessageA(panel.wnd(), WM_ENDSESSION, TRUE, 0);
    harness::PumpMessages(300);
    EXPECT_TRUE(ReadFileBytes(folder.file("TavWin.dat")).empty());
    EXPECT_TRUE(panel.Answers());
}

TEST_F(PanelShellTest, ScreenshotOfTheShownPanel) {
    panel.TrayClick(WM_LBUTTONDOWN);
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Visible(); }, 10000));
    harness::PumpMessages(500);
    const SIZE size = WindowSize(panel.wnd());
    EXPECT_GT(size.cx, 300);
    EXPECT_GT(size.cy, 200);
    EXPECT_FALSE(PaintedScreenshot(panel.wnd(), "TavWin-panel").empty());
}

// A "RudWin" window already there: no TavMsg is started, and the exit posts
// the quit to that window.
TEST(PanelRelay, RunningRelayIsNotStartedAgainAndIsStoppedAtExit) {
    // Must exist before the panel starts, so that start-up finds a relay already there.
    harness::RecordingWindow relay("RudWin");
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    // Gives a wrongly started TavMsg time to create its window, which would raise the count to 2.
    harness::PumpMessages(3000);
    EXPECT_EQ(harness::CountWindows("RudWin"), 1);
    ASSERT_TRUE(panel.ChooseFromTrayMenu(kMenuExit));
    DWORD code = 0;
    ASSERT_TRUE(panel.process().WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(WaitForQuitPosted(relay.hwnd(), 3000)) << "WM_QUIT posted to the running relay";
}

// The notification icon as the taskbar sees it: added at start-up with the
// version-2 record's fields, added again after a taskbar restart, not twice
// by the close box, deleted at exit, and not brought back after the exit
// sequence began.
TEST(PanelTray, IconAddedAtStartUpAgainAfterTaskbarRestartDeletedAtExit) {
#ifdef _WIN64
    // The two sizes differ by 16 bytes. The fields before the tip take 24 bytes with 32-bit
    // handles and 40 with 64-bit ones, padding included; the 128-byte tip and the 336 bytes after
    // it are the same, giving 488 and 504.
    static_assert(NOTIFYICONDATAA_V2_SIZE == 504, "the 64-bit version-2 notification record");
#else
    static_assert(NOTIFYICONDATAA_V2_SIZE == 488, "the 32-bit version-2 notification record");
#endif
    // Set up before the panel starts, or the NIM_ADD of the start-up would be missed.
    FakeTaskbar taskbar;
    ASSERT_TRUE(taskbar.ok());
    taskbar.ExpectTip("TavWin");
    PanelFolder folder;
    Panel panel(folder);
    ASSERT_TRUE(panel.Start());
    ASSERT_TRUE(harness::WaitFor([&] { return taskbar.Count(NIM_ADD) == 1; }, 10000));
    const FakeTaskbar::Call add = taskbar.calls()[0];
    EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.sender, panel.wnd());
    // The record holds the window as 32 bits. Window handles have no more than 32 significant bits
    // even in 64-bit programs, so the cast loses nothing.
    EXPECT_EQ(add.window, static_cast<UINT>(reinterpret_cast<UINT_PTR>(panel.wnd())));
    // A taskbar knows an icon by its window and this id, so the later add and the delete must
    // carry 128 too.
    EXPECT_EQ(add.id, 128u);
    EXPECT_EQ(add.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.callbackMessage, kTrayNotify);
    EXPECT_EQ(add.tip, "TavWin");

    // Closing the dialog with the icon present adds nothing.
    panel.TrayClick(WM_LBUTTONDOWN);
    SendMessageA(panel.wnd(), WM_CLOSE, 0, 0);
    harness::PumpMessages(300);
    // The panel was closed with its icon in place, so the count stays at the one add from
    // start-up.
    EXPECT_EQ(taskbar.Count(NIM_ADD), 1u);

    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    EXPECT_EQ(SendMessageA(panel.wnd(), taskbarCreated, 0, 0), 1);
    ASSERT_TRUE(harness::WaitFor([&] { return taskbar.Count(NIM_ADD) == 2; }, 5000));
    const FakeTaskbar::Call again = taskbar.calls().back();
    EXPECT_EQ(again.id, 128u);
    EXPECT_EQ(again.flags, add.flags);
    EXPECT_EQ(again.callbackMessage, kTrayNotify);
    EXPECT_EQ(again.tip, "TavWin");

    SendMessageA(panel.wnd(), WM_ENDSESSION, TRUE, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return taskbar.Count(NIM_DELETE) == 1; }, 5000));
    EXPECT_EQ(taskbar.calls().back().id, 128u);
    // The message is still answered with 1 after the exit sequence; what must not follow is a
    // third NIM_ADD, so the count stays at 2.
    EXPECT_EQ(SendMessageA(panel.wnd(), taskbarCreated, 0, 0), 1);
    harness::PumpMessages(300);
    EXPECT_EQ(taskbar.Count(NIM_ADD), 2u) << "no icon once the exit sequence began";
}

}  // namespace
