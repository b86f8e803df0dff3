// TavTimer under Wine, the real program beside the stand-in panel window:
// the start rule, the version, the default file of a first start, the
// stopwatch kept across a restart, the save on WM_QUIT, the suspend and
// resume broadcasts, a file held by another program at start-up and a
// damaged one, the alarm of a short countdown in both dialog modes, real key
// presses on the alarm with the program's power calls recorded, the keys,
// the About box, and pictures of both dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "timer/res/resource.h"
#include "PanelStandIn.h"
#include "PanelSupport.h"
#include "PowerCallRecorder.h"
#include "tests/unit/timer/TimerFakes.h"

using harness::ChildProcess;
using harness::RecordingWindow;
using panel_test::PaintedScreenshot;
using panel_test::ReadFileBytes;
using panel_test::WordAt;
using panel_test::WriteFileBytes;
using timer_test::Bytes;
using timer_test::TimerFileWith;

namespace {

// The text of the list's selected entry (a drop-down list's window text,
// which WM_GETTEXT carries across processes).
std::string Selected(HWND list) { return harness::WindowText(list); }

// The program runs in the test's own directory, so a TavTimer.dat it wrote would be found there.
long RunAndWaitForExit(const harness::WorkDir& dir, ChildProcess& timer) {
    return harness::RunToExit(timer, dir.file("TavTimer.exe"), dir.path(), 10000);
}

TEST(TavTimerStart, RefusedWithoutAPanelWindowOrBesideAnotherTimer) {
    // A panel window left on the desktop would let the first start succeed and make the check
    // below meaningless.
    ASSERT_EQ(FindWindowA(nullptr, "TavWin"), nullptr);
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromBin("TavTimer.exe"));
    ChildProcess timer;
    EXPECT_EQ(RunAndWaitForExit(dir, timer), 1) << "no TavWin window";

    harness::PanelStandIn panel;
    // With the panel present the first reason for refusing is gone, so the second start can fail
    // only because of the window titled "TavTimer".
    ASSERT_TRUE(panel.Start(dir));
    RecordingWindow earlier("TavTimer");
    ChildProcess second;
    EXPECT_EQ(RunAndWaitForExit(dir, second), 1) << "a TavTimer window exists";
    // The one window is the test's own, so the refused program left none behind.
    EXPECT_EQ(harness::CountWindows("TavTimer"), 1);
    EXPECT_TRUE(ReadFileBytes(dir.file("TavTimer.dat")).empty()) << "a refused start writes nothing";
}

TEST(TavTimerStart, VersionResourceIs1020) {
    DWORD high = 0, low = 0;
    // Each half packs two numbers of 16 bits: 0x00010000 is 1.0 and 0x00020000 is 2.0, which
    // together read 1.0.2.0.
    ASSERT_TRUE(harness::FileVersion(harness::BinDir() + "\\TavTimer.exe", high, low));
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(low, 0x00020000u);
}

// TavTimer beside the stand-in panel, started on a prepared (or no) file.
class TavTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own copy of the program in its own directory, so no data file carries
        // over. The panel starts here because the program refuses to run without it.
        ASSERT_TRUE(dir.CopyFromBin("TavTimer.exe"));
        ASSERT_TRUE(panel.Start(dir));
    }
    void TearDown() override {
        // A test may have ended the program already; QuitTimer then left wnd null. Otherwise the
        // program has to be gone before the next test, whose own start would be refused beside it.
        if (wnd && IsWindow(wnd)) PostMessageA(wnd, WM_QUIT, 0, 0);
        if (timer.Running()) {
            EXPECT_TRUE(timer.WaitExit(5000));
        }
    }
    // Can be called again after QuitTimer for a restart on the same file. A failed ASSERT leaves
    // only this helper.
    void StartTimer() {
        ASSERT_TRUE(timer.Start(dir.file("TavTimer.exe"), dir.path()));
        wnd = harness::WaitForProcessWindow(timer.pid(), "TavTimer", 10000);
        ASSERT_NE(wnd, nullptr);
    }
    // Ends the program with the panel's toggle message; its exit code.
    DWORD QuitTimer() {
        PostMessageA(wnd, WM_QUIT, 0, 0);
        // A value the program is not expected to return, so that a wait that runs out cannot pass
        // for a clean exit with 0.
        DWORD code = 99;
        EXPECT_TRUE(timer.WaitExit(5000, &code));
        // Tells TearDown that there is no window left to post to.
        wnd = nullptr;
        return code;
    }
    HWND Item(int id) const { return GetDlgItem(wnd, id); }
    std::string File() const { return dir.file("TavTimer.dat"); }
    bool WaitText(int id, const std::string& text, DWORD ms = 5000) {
        return harness::WaitFor([&] { return harness::WindowText(Item(id)) == text; }, ms);
    }
    // The stopwatch's reading in seconds (" 0:10:02" is 602); -1 unreadable.
    int StopwatchSeconds() const {
        // The leading blank of a one-digit hour is skipped by %u. The -1 for unreadable text is
        // below every value the tests wait for, so such a wait simply goes on.
        unsigned h = 0, m = 0, s = 0;
        const std::string text = harness::WindowText(Item(IDC_STOPWATCH));
        return std::sscanf(text.c_str(), "%u:%u:%u", &h, &m, &s) == 3 ? static_cast<int>(h * 3600 + m * 60 + s)
                                                                     : -1;
    }

    // Declared first so that it is destroyed last, after the panel and the program that use it.
    harness::WorkDir dir;
    harness::PanelStandIn panel;
    ChildProcess timer;
    HWND wnd = nullptr;
};

TEST_F(TavTimerTest, FirstStartWritesTheDefaultFileAndShowsItsSettings) {
    StartTimer();
    // Read once and without waiting, so the defaults must be on disk by the time the window can be
    // found.
    const Bytes written = ReadFileBytes(File());
    EXPECT_EQ(written, TimerFileWith({}));
    EXPECT_TRUE(GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindowLongA(wnd, GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_TRUE(harness::IsCentredOnScreen(wnd));

    EXPECT_EQ(Selected(Item(IDC_ACTION)), "Shut down");
    EXPECT_EQ(Selected(Item(IDC_HOURS)), " 1");
    EXPECT_EQ(Selected(Item(IDC_MINUTES)), "00");
    // Hours run from 0 to 24, minutes from 00 to 55 in steps of five.
    EXPECT_EQ(SendMessageA(Item(IDC_HOURS), CB_GETCOUNT, 0, 0), 25);
    EXPECT_EQ(SendMessageA(Item(IDC_MINUTES), CB_GETCOUNT, 0, 0), 12);
    EXPECT_EQ(SendMessageA(Item(IDC_ACTION), CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(Item(IDC_ALARM_TIMER), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_NE(SendMessageA(Item(IDC_ALARM_TIMER), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    EXPECT_EQ(harness::WindowText(Item(IDC_COUNTDOWN)), " 1:00:00");

    // The clock and the stopwatch run once a new second begins.
    ASSERT_TRUE(harness::WaitFor([&] { return harness::WindowText(Item(IDC_CLOCK)).size() == 24 &&
                                              harness::WindowText(Item(IDC_CLOCK)) != "WWW MMM DD hh:mm:ss YYYY"; },
                                 3000))
        << harness::WindowText(Item(IDC_CLOCK));
    // The default file starts the stopwatch at zero. The text is polled for, so the reading has to
    // be caught during the one second it is shown.
    EXPECT_TRUE(WaitText(IDC_STOPWATCH, " 0:00:02"));
    EXPECT_FALSE(PaintedScreenshot(wnd, "TavTimer").empty());
}

TEST_F(TavTimerTest, StopwatchKeptAcrossARestartAndSavedByTheQuit) {
    ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({{8, 600u}})));
    StartTimer();
    // On from the 600 s saved (from nothing it would take ten minutes).
    ASSERT_TRUE(harness::WaitFor([&] { return StopwatchSeconds() >= 602; }, 10000))
        << harness::WindowText(Item(IDC_STOPWATCH));
    // Read before the quit, which makes it the lower limit for what the file may hold.
    const int shown = StopwatchSeconds();
    const DWORD quitAt = GetTickCount();
    EXPECT_EQ(QuitTimer(), 0u);
    // Whole seconds, rounded down. The extra one in the upper limit covers a second that began
    // between the reading and the quit.
    const int quitSeconds = static_cast<int>((GetTickCount() - quitAt) / 1000);
    const int saved = static_cast<int>(WordAt(ReadFileBytes(File()), 8));
    EXPECT_GE(saved, shown);
    EXPECT_LE(saved, shown + 1 + quitSeconds) << "what it showed, and the seconds its quit took";

    Sleep(5000);  // closed: the stopwatch pauses
    // Taken before the start, so the time the program needs to come up counts as running time.
    const DWORD startAt = GetTickCount();
    StartTimer();
    ASSERT_TRUE(harness::WaitFor([&] { return StopwatchSeconds() >= saved; }, 10000))
        << harness::WindowText(Item(IDC_STOPWATCH));
    // With 603 saved and two seconds since the start, at most 606 is allowed. If the closed time
    // counted too, the reading would be about 610, so the five-second pause is long enough to tell
    // them apart.
    const int running = static_cast<int>((GetTickCount() - startAt) / 1000);
    EXPECT_LE(StopwatchSeconds(), saved + 1 + running) << "the five seconds closed do not count";
}

TEST_F(TavTimerTest, SuspendSavesOnceAndResumeReloads) {
    StartTimer();
    // With the file gone, finding one afterwards proves a new save.
    ASSERT_TRUE(DeleteFileA(File().c_str()));
    // The call returns only when the program has handled the message, so the file can be checked
    // at once.
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
    EXPECT_EQ(ReadFileBytes(File()).size(), 256u) << "saved before the suspend";
    ASSERT_TRUE(DeleteFileA(File().c_str()));
    // The query already saved for this suspend, so the deleted file must not come back.
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0), TRUE);
    EXPECT_TRUE(ReadFileBytes(File()).empty()) << "saved once per suspend";

    // What the file holds at the resume is what the program goes on from.
    ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({{8, 3600u}, {20, 0x80000078u}})));
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);
    // Counting on from 3600 passes the lower limit after a second. The few seconds run since the
    // start could not reach it.
    EXPECT_TRUE(harness::WaitFor([&] { return StopwatchSeconds() >= 3601 && StopwatchSeconds() < 3660; }, 10000))
        << harness::WindowText(Item(IDC_STOPWATCH));
    // A second resume reloads nothing; other events do nothing and answer TRUE.
    ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({})));
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0), TRUE);
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0), TRUE);
    // The file now holds a stopwatch of zero. Had the second resume read it, 3603 could not be
    // reached within the ten seconds.
    EXPECT_TRUE(harness::WaitFor([&] { return StopwatchSeconds() >= 3603; }, 10000))
        << harness::WindowText(Item(IDC_STOPWATCH));
    EXPECT_EQ(QuitTimer(), 0u);
    EXPECT_GE(WordAt(ReadFileBytes(File()), 8), 3603u);
    // The quit writes the program's own state over the defaults put there meanwhile. 0x78 is the
    // 120 seconds loaded at the first resume, unchanged because the countdown is not armed.
    EXPECT_EQ(WordAt(ReadFileBytes(File()), 20), 0x80000078u);
}

TEST_F(TavTimerTest, RefusedSuspendAndCancelledLogoffLeaveItRunning) {
    StartTimer();
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
    // Takes back the query before it, so the program no longer counts this suspend as saved.
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPENDFAILED, 0), TRUE);
    ASSERT_TRUE(DeleteFileA(File().c_str()));
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0), TRUE);
    EXPECT_EQ(ReadFileBytes(File()).size(), 256u) << "the suspend after a refused one saves again";
    // Ends the suspend, so that the stopwatch runs again for the checks below.
    EXPECT_EQ(SendMessageA(wnd, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);

    ASSERT_TRUE(DeleteFileA(File().c_str()));
    SendMessageA(wnd, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(ReadFileBytes(File()).empty()) << "a cancelled logoff saves nothing";
    // Any change of the text is enough here, as only the going on matters.
    const std::string before = harness::WindowText(Item(IDC_STOPWATCH));
    EXPECT_TRUE(harness::WaitFor([&] { return harness::WindowText(Item(IDC_STOPWATCH)) != before; }, 10000))
        << "the stopwatch goes on";
    SendMessageA(wnd, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(ReadFileBytes(File()).size(), 256u) << "the session's end saves";
    EXPECT_EQ(QuitTimer(), 0u);
}

// Held open without sharing by another program (a backup) while TavTimer
// starts, armed to shut the machine down: TavTimer waits a moment, runs on
// the defaults and writes nothing; the user's "Do nothing", which cannot be
// saved, is reported once. When the file is free, the next read (the
// stopwatch "Reset", or the tick's own retry before it) keeps the user's
// choice and the reset, takes the rest from the file, and saves that.
TEST_F(TavTimerTest, FileHeldAtStartUpIsMergedWithWhatTheUserSet) {
    // Stopwatch 600 s, armed, a period of 7200 s, 3600 s left and "Shut down". The armed state and
    // the two-hour period differ from the defaults, which shows later what was taken from the
    // file.
    const Bytes user = TimerFileWith({{8, 600u}, {12, 0x80000001u}, {16, 0x80001C20u}, {20, 0x80000E10u},
                                      {24, 0x80000000u}});
    ASSERT_TRUE(WriteFileBytes(File(), user));
    // A share mode of 0 makes every other attempt to open the file fail, for reading as for
    // writing, until the handle is closed.
    HANDLE held = CreateFileA(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const DWORD started = GetTickCount();
    StartTimer();
    EXPECT_GE(GetTickCount() - started, 1500u) << "waited a moment for the file";
    EXPECT_EQ(Selected(Item(IDC_ACTION)), "Shut down") << "the defaults meanwhile";
    EXPECT_EQ(Selected(Item(IDC_HOURS)), " 1");
    // A file that could not be read is not reported at the start; the first message comes with a
    // save that fails.
    EXPECT_EQ(panel_test::FindMessageBox(timer.pid(), "TavTimer"), nullptr);

    SendMessageA(Item(IDC_ACTION), CB_SETCURSEL, 3, 0);  // "Do nothing"
    // Posted and not sent: the handler puts up a message box, and a sent message would block this
    // thread, which has to press the box's button.
    PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_ACTION, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(IDC_ACTION)));
    HWND box = panel_test::WaitForMessageBox(timer.pid(), "TavTimer", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel_test::MessageBoxText(box), "Error :: Can not save data (3)\nTavTimer.dat");
    EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    // Posted for the same reason, since a second message box would otherwise hang the test instead
    // of failing it.
    const auto clickReset = [&] {
        PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_STOPWATCH_RESET, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_STOPWATCH_RESET)));
    };
    clickReset();
    // Gives a box that should not come the time to appear.
    harness::PumpMessages(1000);
    EXPECT_EQ(panel_test::FindMessageBox(timer.pid(), "TavTimer"), nullptr) << "the same failure again: silent";

    // Closed before the comparison, because the handle keeps the test itself from reading the file
    // too.
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(File()), user) << "never written over";
    // Leaves time for a tick to read the file again by itself. Whether that or the Reset below
    // comes first, the same values must result.
    harness::PumpMessages(1500);
    clickReset();
    // Both marks must be in the file together: the user's action, index 3, and a stopwatch near
    // zero in place of the 600 that stood there.
    EXPECT_TRUE(harness::WaitFor([&] {
        const Bytes now = ReadFileBytes(File());
        return WordAt(now, 24) == 0x80000003u && WordAt(now, 8) < 5u;
    }, 10000)) << "the user's choice and the reset saved";
    const Bytes merged = ReadFileBytes(File());
    EXPECT_EQ(WordAt(merged, 12), 0x80000001u) << "armed, from the file";
    EXPECT_EQ(WordAt(merged, 16), 0x80001C20u) << "the period from the file";
    const std::string stopwatch = harness::WindowText(Item(IDC_STOPWATCH));
    EXPECT_TRUE(stopwatch.rfind("0:00:", 0) == 0 || stopwatch.rfind(" 0:00:", 0) == 0) << "reset: " << stopwatch;
    EXPECT_EQ(Selected(Item(IDC_ACTION)), "Do nothing") << "the shut-down the user turned off stays off";
    // The 7200 seconds from the file, where the default had shown one hour.
    EXPECT_EQ(Selected(Item(IDC_HOURS)), " 2");
    EXPECT_EQ(SendMessageA(Item(IDC_ALARM_TIMER), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(panel_test::FindMessageBox(timer.pid(), "TavTimer"), nullptr);
}

TEST_F(TavTimerTest, DamagedFileIsKeptBesideAndReplaced) {
    Bytes damaged = TimerFileWith({{8, 600u}});
    // Only the first byte is spoiled. The 600 seconds further on are still intact, yet they must
    // not be taken over.
    damaged[0] = 0x12;
    ASSERT_TRUE(WriteFileBytes(File(), damaged));
    StartTimer();
    // The defaults with a stopwatch of zero, so the whole file was given up and not just the
    // spoiled part.
    EXPECT_EQ(ReadFileBytes(File()), TimerFileWith({}));
    EXPECT_EQ(ReadFileBytes(dir.file("TavTimer.dat.bad")), damaged);
}

TEST_F(TavTimerTest, ShortCountdownDoNothingShowsTheAlarmAndCancelEndsIt) {
    // Armed with three seconds left and "Do nothing", so no power call can follow even if the
    // dialog runs out.
    ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({{12, 0x80000001u}, {20, 0x80000003u}, {24, 0x80000003u}})));
    StartTimer();
    EXPECT_EQ(SendMessageA(Item(IDC_ALARM_TIMER), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Selected(Item(IDC_ACTION)), "Do nothing");
    HWND alarm = harness::WaitForProcessWindow(timer.pid(), "Alarm", 10000);
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(harness::WindowText(Item(IDC_COUNTDOWN)), " 0:00:00");
    EXPECT_TRUE(GetWindowLongA(alarm, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND bar = GetDlgItem(alarm, IDC_ALARM_BAR);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 10);
    // At most 8 and not exactly 8, because the real timer goes on between two looks at the bar.
    ASSERT_TRUE(harness::WaitFor([&] { return SendMessageA(bar, PBM_GETPOS, 0, 0) <= 8; }, 4000));
    EXPECT_FALSE(PaintedScreenshot(alarm, "TavTimer-alarm").empty());
    // The main window's clock goes on while the alarm is shown.
    const std::string before = harness::WindowText(Item(IDC_STOPWATCH));
    EXPECT_TRUE(harness::WaitFor([&] { return harness::WindowText(Item(IDC_STOPWATCH)) != before; }, 10000));

    // From here the dialog may vanish at any moment, so its handle serves only to ask whether the
    // window still exists.
    PostMessageA(alarm, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(alarm); }, 5000));
    // Longer than one tick, so that an alarm ringing again at zero would have shown up.
    harness::PumpMessages(1500);
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(FindWindowA(nullptr, "Alarm"), nullptr) << "the countdown stays at zero";
    EXPECT_EQ(QuitTimer(), 0u);
    const Bytes saved = ReadFileBytes(File());
    EXPECT_EQ(WordAt(saved, 12), 0x80000001u) << "still armed";
    EXPECT_EQ(WordAt(saved, 20), 0x80000000u) << "at zero";
}

TEST_F(TavTimerTest, RingingAlarmCountsUpUntilCancel) {
    ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({{12, 0x80000001u}, {20, 0x80000002u}, {24, 0x80000004u}})));
    StartTimer();
    HWND alarm = harness::WaitForProcessWindow(timer.pid(), "Alarm", 10000);
    ASSERT_NE(alarm, nullptr);
    HWND ringing = GetDlgItem(alarm, IDC_RINGING_TIME);
    // Two seconds of ringing, counted from the opening of the dialog by the program's own timer.
    EXPECT_TRUE(harness::WaitFor([&] { return harness::WindowText(ringing) == " 0:00:02"; }, 5000))
        << harness::WindowText(ringing);
    EXPECT_EQ(SendMessageA(GetDlgItem(alarm, IDC_ALARM_BAR), PBM_GETPOS, 0, 0), 0) << "empty bar";
    EXPECT_FALSE(PaintedScreenshot(alarm, "TavTimer-alarm-ringing").empty());
    // An OK command does not end it: the dialog has no OK button.
    PostMessageA(alarm, WM_COMMAND, IDOK, 0);
    // The OK was posted, so the program needs a moment to handle it before the window is checked.
    harness::PumpMessages(500);
    EXPECT_TRUE(IsWindow(alarm));
    PostMessageA(alarm, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(alarm); }, 5000));
    EXPECT_TRUE(timer.Running());
}

// The alarm opens over whatever the user is typing into. A stray Enter or
// Space cancels it; an action button acts from the keyboard only once the
// user has moved to it. Real key presses; the program's power requests are
// recorded instead of made.
TEST_F(TavTimerTest, StrayKeyOnTheAlarmCancelsAndOnlyAChosenButtonActs) {
    // The keyboard starts on Cancel; two Tabs from there reach Hibernate and three reach Stand by.
    // SetSystemPowerState takes 1 for a suspend and 0 for hibernation, which is what tells the two
    // calls apart.
    const struct {
        const char* what;
        std::vector<WORD> keys;
        std::vector<std::string> calls;
    } cases[] = {
        {"Enter", {VK_RETURN}, {}},
        {"Space", {VK_SPACE}, {}},
        {"Escape", {VK_ESCAPE}, {}},
        {"Tab to Stand by, Enter", {VK_TAB, VK_TAB, VK_TAB, VK_RETURN},
         {"SetSystemPowerState suspend=1 force=0"}},
        {"Tab to Hibernate, Space", {VK_TAB, VK_TAB, VK_SPACE},
         {"SetSystemPowerState suspend=0 force=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "Shut down" one second after arming.
        ASSERT_TRUE(WriteFileBytes(File(), TimerFileWith({{20, 0x80000001u}})));
        StartTimer();
        // Attached while the countdown is still disarmed. The file holds one second but does not
        // arm it, so no alarm, and no real power call, can come before the recorder is in place.
        harness::PowerCallRecorder power;
        ASSERT_TRUE(power.Attach(dir, timer)) << "the recorder took over the power calls";
        PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_ALARM_TIMER, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_ALARM_TIMER)));
        HWND alarm = harness::WaitForProcessWindow(timer.pid(), "Alarm", 10000);
        ASSERT_NE(alarm, nullptr);
        // Real key presses go to the foreground window, so keys sent too early would land
        // somewhere else.
        ASSERT_TRUE(harness::WaitFor([&] { return GetForegroundWindow() == alarm; }, 10000));
        // GetFocus knows only the calling thread's own focus. This asks for that of the program's
        // thread, and the structure's size must be filled in first.
        GUITHREADINFO input{};
        input.cbSize = sizeof input;
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(alarm, nullptr), &input));
        EXPECT_EQ(input.hwndFocus, GetDlgItem(alarm, IDCANCEL)) << "the keyboard starts on Cancel";
        // The low word is the button that Enter presses, the high word says that there is one.
        EXPECT_EQ(SendMessageA(alarm, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
        // Every action saves first; a cancel saves nothing.
        ASSERT_TRUE(DeleteFileA(File().c_str()));

        for (WORD key : c.keys) ASSERT_TRUE(harness::PressKey(key));
        EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(alarm); }, 3000))
            << "closed by the keys, well before its ten seconds";
        // A cancelled alarm leaves the program running as before: the stopwatch moves and the file
        // deleted above stays away.
        if (c.calls.empty()) {
            const std::string before = harness::WindowText(Item(IDC_STOPWATCH));
            EXPECT_TRUE(harness::WaitFor(
                [&] { return harness::WindowText(Item(IDC_STOPWATCH)) != before; }, 10000))
                << "the stopwatch goes on";
            EXPECT_TRUE(ReadFileBytes(File()).empty()) << "cancelled: nothing saved";
        } else {
            // The request follows the closing of the dialog, so it has to be waited for. Once it
            // is recorded the file must already exist, because the save comes first.
            EXPECT_TRUE(harness::WaitFor([&] { return power.Calls() == c.calls; }, 10000));
            EXPECT_EQ(ReadFileBytes(File()).size(), 256u) << "saved before the request";
        }
        // Checked once more at the end, which covers the cancelled cases and catches a call that
        // came late.
        EXPECT_EQ(power.Calls(), c.calls);
        EXPECT_TRUE(timer.Running());
        // The program must be gone before the next case, since a second one beside it would refuse
        // to start.
        EXPECT_EQ(QuitTimer(), 0u);
    }
}

TEST_F(TavTimerTest, AlarmMessageFromAnotherProgramDoesNothing) {
    StartTimer();
    // A message number from the WM_USER range with three different values in lParam, none of which
    // may open the alarm.
    for (LPARAM kind : {1, 2, 3}) SendMessageA(wnd, 0x406, 0, kind);
    // An alarm could open after the message has returned, so the test waits before it looks.
    harness::PumpMessages(1500);
    EXPECT_EQ(FindWindowA(nullptr, "Alarm"), nullptr);
    EXPECT_TRUE(timer.Running());
}

TEST_F(TavTimerTest, KeysMoveTheWindowAndNeverClose) {
    StartTimer();
    const RECT start = harness::WindowRect(wnd);
    // The first two are key presses and must do nothing; the program acts on the release. Messages
    // posted to one thread are handled in order, so both are done by the time the window moves.
    // Some go to a list inside the window, as keys must work wherever the focus is.
    PostMessageA(Item(IDC_ACTION), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(wnd, WM_KEYDOWN, VK_RETURN, 1);
    // In this lParam the two top bits mark the release of a key that was down, and the low word is
    // a repeat count of one.
    PostMessageA(Item(IDC_HOURS), WM_KEYUP, VK_LEFT, 0xC0000001);
    ASSERT_TRUE(harness::WaitFor([&] { return harness::WindowRect(wnd).left == 0; }, 10000));
    // Left moves the window to the screen's left edge and leaves its height on the screen alone.
    EXPECT_EQ(harness::WindowRect(wnd).top, start.top);
    PostMessageA(wnd, WM_KEYUP, VK_DOWN, 0xC0000001);
    // The lower edge meets the full height of the screen, not that of the area beside a taskbar.
    EXPECT_TRUE(harness::WaitFor(
        [&] { return harness::WindowRect(wnd).bottom == GetSystemMetrics(SM_CYSCREEN); }, 10000));
    // Releasing Enter centres the window again, and releasing Escape below minimises it without
    // ending the program.
    PostMessageA(wnd, WM_KEYUP, VK_RETURN, 0xC0000001);
    EXPECT_TRUE(harness::WaitFor([&] { return harness::IsCentredOnScreen(wnd); }, 10000));
    PostMessageA(wnd, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(harness::WaitFor([&] { return IsIconic(wnd) != FALSE; }, 10000));
    EXPECT_TRUE(timer.Running());
    ShowWindow(wnd, SW_RESTORE);
    // Shown again: centred.
    EXPECT_TRUE(harness::WaitFor([&] { return !IsIconic(wnd) && harness::IsCentredOnScreen(wnd); }, 10000));
}

TEST_F(TavTimerTest, AboutBoxFromTheSystemMenu) {
    StartTimer();
    // The program's own entry in the system menu; the system's commands start at 0xF000. Posted,
    // because a sent message could hold this thread for as long as the box is open.
    PostMessageA(wnd, WM_SYSCOMMAND, 0x0010, 0);
    HWND about = harness::WaitForBoxWithOk("About TavTimer", 5000);
    ASSERT_NE(about, nullptr);
    // The box was found by its title alone, so its owner is checked as well.
    EXPECT_EQ(harness::WindowProcess(about), timer.pid());
    EXPECT_NE(FindWindowExA(about, nullptr, "Button", "OK"), nullptr);
    EXPECT_NE(FindWindowExA(about, nullptr, "Static", "TavTimer v1.02"), nullptr);
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(harness::WaitForNoWindow("About TavTimer", 5000));
}

}  // namespace
