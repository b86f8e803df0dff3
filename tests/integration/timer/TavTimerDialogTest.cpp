// The timer's dialogs in this process, on the program's own dialog code and
// resources with a clock the test moves, files in memory and power calls
// that are recorded and never made: the late tick and the alarm it rings
// once, both modes of the "Alarm" dialog, each of its buttons and what the
// window does after an OK, the period lists, the arming button, and a clock
// set forward and back.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "timer/res/resource.h"
#include "common/PowerActions.h"
#include "tests/unit/timer/TimerFakes.h"
#include "timer/TavTimerDlg.h"

namespace {

using timer_test::Bytes;
using timer_test::TimerFileWith;
using timer_test::WordAt;

// This id and kAlarmTick must be the timer ids the two dialogs use themselves. The tests kill
// those timers and then send WM_TIMER with the same ids, so with a wrong id real ticks would mix
// with the delivered ones.
constexpr UINT kMainTick = 108;
constexpr UINT kAlarmTick = 110;
constexpr int kNoButton = 0;  // the countdown runs out

// Holds up to 63 characters. The buffer starts zeroed, so a control that is missing reads as an
// empty string.
std::string Text(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

int BarPosition(HWND alarm) {
    return static_cast<int>(SendDlgItemMessageA(alarm, IDC_ALARM_BAR, PBM_GETPOS, 0, 0));
}

// Sends the notification a click would cause, without pressing the button itself. A change in the
// button's check mark therefore comes from the dialog's handler. The handler has finished when
// this returns.
void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Runs a script on the "Alarm" dialog from inside its modal loop: a thread
// timer looks for the dialog, stops its own one-second timer (the script
// delivers the ticks) and hands it over. A dialog still open three seconds
// after the script is cancelled, so a failing test cannot hang.
class AlarmScript {
public:
    // Must exist before the tick that opens the alarm, because that tick does not return until the
    // dialog closes. A timer without a window is served by whatever message loop runs on this
    // thread, the dialog's modal loop included. Only one script can be active at a time, as Probe
    // finds it through active_.
    explicit AlarmScript(std::function<void(HWND)> script) : script_(std::move(script)) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 50, Probe);
    }
    // A WM_TIMER already queued can still arrive after KillTimer, and Probe then finds active_
    // null and returns.
    ~AlarmScript() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    int shown() const { return shown_; }

private:
    // A timer callback gets no pointer of the caller's, so the running script is reached through
    // the static active_.
    static void CALLBACK Probe(HWND, UINT, UINT_PTR, DWORD) {
        AlarmScript* self = active_;
        if (!self) return;
        HWND alarm = FindWindowA(nullptr, "Alarm");
        // The title is searched for on the whole desktop, so an "Alarm" window of another process
        // has to be passed over.
        if (!alarm || harness::WindowProcess(alarm) != GetCurrentProcessId()) return;
        // This dialog has had its script. What remains is the three-second limit, counted from the
        // moment the script began. The unsigned subtraction stays right when the tick count wraps.
        if (alarm == self->lastAlarm_) {
            if (GetTickCount() - self->ranAt_ > 3000) {
                ADD_FAILURE() << "the Alarm dialog stayed open after the script";
                SendMessageA(alarm, WM_COMMAND, IDCANCEL, 0);
            }
            return;
        }
        // Noted before the script runs, as is ranAt_ below. A script that pumps messages lets this
        // timer fire again inside it, and the nested call must see the dialog as already handled
        // and its time as fresh.
        self->lastAlarm_ = alarm;
        ++self->shown_;
        KillTimer(alarm, kAlarmTick);
        self->ranAt_ = GetTickCount();
        self->script_(alarm);
    }

    static AlarmScript* active_;
    std::function<void(HWND)> script_;
    UINT_PTR timer_ = 0;
    HWND lastAlarm_ = nullptr;
    DWORD ranAt_ = 0;
    int shown_ = 0;
};
AlarmScript* AlarmScript::active_ = nullptr;

class TimerDialogTest : public ::testing::Test {
protected:
    // The file has to be in place before the dialog is built on it. An ASSERT that fails here
    // leaves only this helper, not the test that called it.
    void Open(const Bytes& file) {
        files.files["TavTimer.dat"] = file;
        dialog = std::make_unique<CTavTimerDlg>(clock, files, power);
        ASSERT_TRUE(dialog->Create());
        wnd = dialog->hwnd();
        // The test delivers the ticks.
        KillTimer(wnd, kMainTick);
        ShowWindow(wnd, SW_SHOW);
        // Lets the messages queued by creating and showing the window be handled before the test
        // looks at it.
        harness::PumpMessages(100);
    }
    // The dialog goes while the fakes it works on still exist, then what its end left in the queue
    // is drained.
    void TearDown() override {
        dialog.reset();
        harness::PumpMessages(50);
    }
    // The window's tick `seconds` of real time later.
    void Tick(int64_t seconds) {
        // The clock moves first, because the handler works out the elapsed time from it.
        clock.Pass(seconds);
        // When this tick rings the alarm, the call returns only after the alarm dialog has closed.
        // What follows a Tick in a test therefore sees the state after the alarm.
        SendMessageA(wnd, WM_TIMER, kMainTick, 0);
    }
    // The alarm dialog's tick `seconds` later.
    void AlarmTick(HWND alarm, int64_t seconds = 1) {
        clock.Pass(seconds);
        SendMessageA(alarm, WM_TIMER, kAlarmTick, 0);
    }
    // CB_SETCURSEL sends no notification to the parent, so the one a user's choice would cause is
    // sent by hand.
    void Choose(int list, int position) {
        SendDlgItemMessageA(wnd, list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(GetDlgItem(wnd, list)));
    }
    int Selection(int list) const {
        return static_cast<int>(SendDlgItemMessageA(wnd, list, CB_GETCURSEL, 0, 0));
    }
    const Bytes& File() { return files.files["TavTimer.dat"]; }

    // The fakes stand before the dialog so that they are destroyed after it.
    timer_test::FakeClock clock;
    tavtest::MemoryFileSystem files;
    timer_test::RecordingPowerSystem power;
    std::unique_ptr<CTavTimerDlg> dialog;
    HWND wnd = nullptr;
};

TEST_F(TimerDialogTest, LateTickRingsOnceAndTheActionFollowsTheOk) {
    const struct {
        const char* what;
        int listAction;
        int button;
        std::vector<std::string> calls;
        bool frozen;     // the stopwatch stands: the final save, or a suspend before its resume
        bool saved;
    } cases[] = {
        {"Do nothing, run out", 3, kNoButton, {}, false, false},
        {"Shut down, run out", 0, kNoButton, {"shut down 1"}, true, true},
        {"Hibernate, run out", 1, kNoButton, {"hibernate"}, true, true},
        {"Stand by, run out", 2, kNoButton, {"stand by"}, true, true},
        {"Shut down countdown, Hibernate pressed", 0, IDC_HIBERNATE, {"hibernate"}, true, true},
        {"Do nothing countdown, Shut down pressed", 3, IDC_SHUT_DOWN, {"shut down 1"}, true, true},
        {"Alarm, Stand by pressed", 4, IDC_STAND_BY, {"stand by"}, true, true},
        {"Shut down countdown, Cancel", 0, IDCANCEL, {}, false, false},
        {"Alarm, Cancel", 4, IDCANCEL, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        power.calls.clear();
        // The word at 12 arms the countdown, 20 holds the seconds left and 24 the index in the
        // action list. These words carry their value with the top bit set, so 0x80000005 means
        // five seconds.
        Open(TimerFileWith({{12, 0x80000001u}, {20, 0x80000005u},
                            {24, 0x80000000u | static_cast<uint32_t>(c.listAction)}}));
        // An ordinary tick takes five seconds to four, so the twenty seconds that follow are more
        // than remain.
        Tick(1);
        EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:00:04");
        // Cleared here so that the count of saves below covers only the alarm and what comes after
        // it.
        files.opened.clear();
        AlarmScript script([&](HWND alarm) {
            EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:00:00") << "shown before the dialog";
            // Index 4 opens the ringing mode with an empty bar; the other four open the countdown
            // mode with a full bar of ten.
            EXPECT_EQ(BarPosition(alarm), c.listAction == 4 ? 0 : 10);
            if (c.button != kNoButton) {
                Click(alarm, c.button);
                return;
            }
            // Nobody presses a button: the tenth tick ends the dialog, and the action from the
            // list follows.
            for (int i = 0; i < 10; ++i) AlarmTick(alarm);
        });
        Tick(20);  // late: more seconds than remain
        EXPECT_EQ(script.shown(), 1);
        EXPECT_EQ(FindWindowA(nullptr, "Alarm"), nullptr);
        EXPECT_EQ(power.calls, c.calls);
        int saves = 0;
        // The memory file system lists its operations as text. A save is an entry that starts with
        // "replace ", and the rest are not counted.
        for (const std::string& m : files.opened) saves += m.rfind("replace ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(saves, c.saved ? 1 : 0);
        if (c.saved) {
            // Twenty seconds taken from four stop at zero, which is 0x80000000 with the top bit,
            // and do not wrap below it.
            EXPECT_EQ(WordAt(File(), 20), 0x80000000u) << "saved at zero";
        }

        // Three more seconds pass. After a power call the stopwatch must read the same, and after
        // "Do nothing" or Cancel it must have moved on.
        const std::string stopwatch = Text(wnd, IDC_STOPWATCH);
        Tick(3);
        EXPECT_EQ(script.shown(), 1) << "no second alarm at zero";
        EXPECT_EQ(Text(wnd, IDC_STOPWATCH) == stopwatch, c.frozen);
        // Ends this case's dialog before Open puts the next case's file in place.
        dialog.reset();
    }
}

TEST_F(TimerDialogTest, CountdownModeShrinksARedBarWithoutAction) {
    Open(TimerFileWith({{12, 0x80000001u}, {20, 0x80000001u}, {24, 0x80000003u}}));
    std::vector<int> positions;
    bool red = false;
    AlarmScript script([&](HWND alarm) {
        // PBM_GETRANGE answers with the upper limit for FALSE and the lower one for TRUE.
        EXPECT_EQ(SendDlgItemMessageA(alarm, IDC_ALARM_BAR, PBM_GETRANGE, FALSE, 0), 10);
        EXPECT_EQ(SendDlgItemMessageA(alarm, IDC_ALARM_BAR, PBM_GETRANGE, TRUE, 0), 0);
        EXPECT_EQ(Text(alarm, IDC_RINGING_TIME), "");
        // The dialog needs time to paint before a pixel is read from the screen. Probe fires
        // during this pause and leaves the dialog alone.
        harness::PumpMessages(300);
        RECT bar;
        GetWindowRect(GetDlgItem(alarm, IDC_ALARM_BAR), &bar);
        // Taken near the left end while the bar is still full, so the point lies inside the filled
        // part.
        const COLORREF pixel = harness::ScreenPixel(bar.left + 6, (bar.top + bar.bottom) / 2);
        red = ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
        EXPECT_FALSE(harness::Screenshot(alarm, "TavTimer-alarm-countdown").empty());
        for (int i = 0; i < 9; ++i) {
            AlarmTick(alarm);
            positions.push_back(BarPosition(alarm));
        }
        EXPECT_TRUE(IsWindow(alarm)) << "open until the tenth tick";
        // The tenth tick closes the dialog, so its handle must not be used afterwards.
        AlarmTick(alarm);
    });
    Tick(1);
    EXPECT_EQ(script.shown(), 1);
    EXPECT_TRUE(red) << "the bar is red";
    EXPECT_EQ(positions, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(power.calls.empty());
}

TEST_F(TimerDialogTest, RingingModeCountsUpWithAnEmptyBar) {
    Open(TimerFileWith({{12, 0x80000001u}, {20, 0x80000001u}, {24, 0x80000004u}}));
    std::vector<std::string> texts;
    AlarmScript script([&](HWND alarm) {
        // The text before any tick has no leading blank, while the ones written by a tick do.
        texts.push_back(Text(alarm, IDC_RINGING_TIME));
        // The time comes from the clock and not from the number of ticks: a tick with no time
        // passed changes nothing, and the steps add up to 1, 1, 2 and 3602 seconds, the last shown
        // as 1:00:02.
        for (int64_t step : {1, 0, 1, 3600}) {
            AlarmTick(alarm, step);
            texts.push_back(Text(alarm, IDC_RINGING_TIME));
        }
        EXPECT_EQ(BarPosition(alarm), 0);
        // An OK command does not end it: the dialog has no OK button.
        SendMessageA(alarm, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(alarm));
        SendMessageA(alarm, WM_COMMAND, IDCANCEL, 0);
    });
    Tick(1);
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"0:00:00", " 0:00:01", " 0:00:01", " 0:00:02",
                                               " 1:00:02"}));
    EXPECT_TRUE(power.calls.empty());
}

TEST_F(TimerDialogTest, ShortestPeriodMovesTheListsAndTheResetUsesIt) {
    Open(TimerFileWith({}));
    files.opened.clear();
    // Minutes go first. With the hours at 0 and the minutes still at 00, the dialog would move the
    // minutes to 5 by itself. The list runs in steps of five, so position 6 is 30.
    Choose(IDC_MINUTES, 6);
    Choose(IDC_HOURS, 0);
    EXPECT_EQ(Selection(IDC_HOURS), 0);
    EXPECT_EQ(Selection(IDC_MINUTES), 6) << "0 h 30 min stays";
    Click(wnd, IDC_COUNTDOWN_RESET);
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:30:00");
    Choose(IDC_MINUTES, 0);
    EXPECT_EQ(Selection(IDC_HOURS), 0);
    EXPECT_EQ(Selection(IDC_MINUTES), 1) << "0 h 00 min becomes 5 minutes";
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:30:00") << "the countdown itself is not changed";
    Click(wnd, IDC_COUNTDOWN_RESET);
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:05:00");
    EXPECT_TRUE(files.opened.empty()) << "neither is saved by itself";
    // The longest period the lists offer: position 24 is 24 hours and position 11 is 55 minutes,
    // together 89700 seconds or 0x15E64.
    Choose(IDC_HOURS, 24);
    Choose(IDC_MINUTES, 11);
    Click(wnd, IDC_COUNTDOWN_RESET);
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), "24:55:00");
    // Choosing an action saves the file, and the period and countdown that were not saved so far
    // go with it.
    Choose(IDC_ACTION, 2);
    EXPECT_EQ(WordAt(File(), 16), 0x80015E64u);
    EXPECT_EQ(WordAt(File(), 20), 0x80015E64u);
    EXPECT_EQ(WordAt(File(), 24), 0x80000002u);
}

TEST_F(TimerDialogTest, AlarmTimerButtonTogglesItsIconAndIsSaved) {
    Open(TimerFileWith({{20, 0x80000064u}}));
    // Taken while disarmed, to compare with the icon after each click.
    const LRESULT offIcon = SendDlgItemMessageA(wnd, IDC_ALARM_TIMER, BM_GETIMAGE, IMAGE_ICON, 0);
    Tick(5);
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:01:40") << "disarmed: not counting";
    Click(wnd, IDC_ALARM_TIMER);
    EXPECT_EQ(SendDlgItemMessageA(wnd, IDC_ALARM_TIMER, BM_GETCHECK, 0, 0), BST_CHECKED);
    const LRESULT onIcon = SendDlgItemMessageA(wnd, IDC_ALARM_TIMER, BM_GETIMAGE, IMAGE_ICON, 0);
    EXPECT_NE(onIcon, offIcon);
    EXPECT_EQ(WordAt(File(), 12), 0x80000001u);
    // Counting starts at the arming: 100 seconds become 99, and the five that passed while
    // disarmed are not taken off.
    Tick(1);
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:01:39");
    Click(wnd, IDC_ALARM_TIMER);
    EXPECT_EQ(SendDlgItemMessageA(wnd, IDC_ALARM_TIMER, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageA(wnd, IDC_ALARM_TIMER, BM_GETIMAGE, IMAGE_ICON, 0), offIcon);
    EXPECT_EQ(WordAt(File(), 12), 0x80000000u);
    EXPECT_EQ(WordAt(File(), 20), 0x80000063u) << "the remaining time stays";
}

TEST_F(TimerDialogTest, ClockSetForwardAndBackMovesOnlyTheClockLine) {
    Open(TimerFileWith({{8, 60u}, {12, 0x80000001u}}));
    Tick(1800);
    EXPECT_EQ(Text(wnd, IDC_CLOCK), "Thu Dec 17 22:30:00 2026");
    EXPECT_EQ(Text(wnd, IDC_STOPWATCH), " 0:31:00");
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:30:00");
    // Moves the time of day alone, as a user setting the clock would, whereas Tick moves the
    // elapsed time along with it. The stopwatch and the countdown must then show just the one
    // second of the next tick.
    clock.now += 3 * 3600;
    Tick(1);
    EXPECT_EQ(Text(wnd, IDC_CLOCK), "Fri Dec 18 01:30:01 2026");
    EXPECT_EQ(Text(wnd, IDC_STOPWATCH), " 0:31:01");
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:29:59");
    EXPECT_EQ(FindWindowA(nullptr, "Alarm"), nullptr) << "no alarm from a clock set forward";
    clock.now -= 5 * 3600;
    Tick(1);
    EXPECT_EQ(Text(wnd, IDC_CLOCK), "Thu Dec 17 20:30:02 2026");
    EXPECT_EQ(Text(wnd, IDC_STOPWATCH), " 0:31:02");
    EXPECT_EQ(Text(wnd, IDC_COUNTDOWN), " 0:29:58");
}

}  // namespace
