// Requests from other programs (0x408 with its 0x409 answer, 2024/2026
// directly and through the relay TavMsg), the aging tool's notices, the
// camera-program button, adapter device notices, the "Display Setting"
// dialog and display changes, and the main dialog filled at start-up.
#include "ControlsSupport.h"

#include <commctrl.h>
#include <dbt.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace controls_test;
using Sent = std::vector<std::string>;

namespace {

// Drives a running panel from outside, as other programs would: the tests send it window messages
// and controller texts, then compare its answers, controller commands, settings words, started
// programs and dialog controls. StartSynchronised has to come before any message to the panel, and
// WriteSettings before that where a test needs a given state. TitledWindow objects play the other
// programs and record what the panel sends them, which gets in while the test thread waits in
// SendMessageA or pumps. ClearCommands, Clear and MarkSettings set the zero point for the checks
// that follow; something that must not happen is looked for after a fixed pause.
constexpr UINT kPanelCommand = 0x408, kPanelReply = 0x409;
constexpr UINT kWanOnRequest = 2024, kWanOnDone = 2025, kWanOffRequest = 2026, kWanOffDone = 2027;

class Messages : public ::testing::Test, public ControlsFixture {
protected:
    // The send blocks until the panel has handled the request, but Windows still delivers messages
    // sent to this thread's windows during that wait. An answer the panel sends while handling it
    // is therefore recorded before Request returns, and the tests can look at it without pumping.
    LRESULT Request(HWND from, LPARAM code) {
        return SendMessageA(wnd(), kPanelCommand, reinterpret_cast<WPARAM>(from), code);
    }
    // The 0x409 answers a window got: (wParam, lParam).
    static std::vector<std::pair<WPARAM, LPARAM>> Answers(const TitledWindow& w) {
        // Answers stay in order of arrival, so comparing the whole list also catches a missing,
        // doubled or swapped answer.
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const auto& r : w.Of(kPanelReply)) out.emplace_back(r.wParam, r.lParam);
        return out;
    }
    // The expected answer carries the panel's own window in wParam, so the requester can tell who
    // replied.
    std::pair<WPARAM, LPARAM> From(LPARAM code) const {
        return {reinterpret_cast<WPARAM>(wnd()), code};
    }
};

TEST_F(Messages, BrightnessRequestIsPassedOnAndAnsweredWithTheStoredLevel) {
    TitledWindow camera("TavCam");
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(Request(camera.hwnd(), 0x00E1FF02), 0);
    // Only the middle byte differs from the request: FF was asked for, but the answer holds 2B,
    // which is 43, the level in the settings file.
    EXPECT_EQ(Answers(camera), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E12B02)}));
    EXPECT_GE(WaitForCommand("E1 brightness FF"), 0);
    EXPECT_EQ(Word(kBrightnessWord), kSet | 43) << "the stored level stays";
    EXPECT_EQ(SliderPosition(), 50);

    ASSERT_TRUE(Send("@LB(60)"));
    // The stored level has to be 60 before the next request, because the answer is built from it;
    // without the wait the old 43 could still come back.
    ASSERT_TRUE(harness::WaitFor([&] { return Word(kBrightnessWord) == (kSet | 60); }, 10000));
    camera.Clear();
    ClearCommands();
    EXPECT_EQ(Request(camera.hwnd(), 0x00E10602), 0);
    // The same rule with the new level: 06 is asked for and goes to the controller, while the
    // answer carries 3C, which is 60.
    EXPECT_EQ(Answers(camera), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E13C02)}));
    EXPECT_EQ(CommandsAfter(400, 1), (Sent{"E1 brightness 06"}));
}

TEST_F(Messages, OtherCommandsArePassedOnAndAnsweredUnchanged) {
    TitledWindow requester("Requester");
    ASSERT_TRUE(StartSynchronised());
    // The byte above the lowest one is the command's value: 01 here gives "E3 calibrate 1", and 05
    // in the next request gives "E2 other 000005".
    EXPECT_EQ(Request(requester.hwnd(), 0x00E30101), 0);
    EXPECT_EQ(Request(requester.hwnd(), 0x00E20506), 0);
    EXPECT_EQ(Answers(requester), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E30101),
                                                                          From(0x00E20506)}));
    // Waiting for the second command is enough, since the exact list compared next also demands
    // the first one before it.
    EXPECT_GE(WaitForCommand("E2 other 000005"), 0);
    EXPECT_EQ(Commands(), (Sent{"E3 calibrate 1", "E2 other 000005"}));

    // No window to answer, or a handle that is no window: sent, no answer.
    requester.Clear();
    ClearCommands();
    // A null sender and a handle that names no window take the same path: the command still goes
    // out and the send still returns 0.
    EXPECT_EQ(SendMessageA(wnd(), kPanelCommand, 0, 0x00E30101), 0);
    EXPECT_EQ(SendMessageA(wnd(), kPanelCommand, 0x12345, 0x00E30101), 0);
    EXPECT_EQ(CommandsAfter(500, 2), (Sent{"E3 calibrate 1", "E3 calibrate 1"}));
    EXPECT_EQ(requester.Count(kPanelReply), 0);
    EXPECT_TRUE(panel.Answers());
}

// "Full Speed" through 0x408 only from the "TavAging" window itself; the
// settings are saved whoever asks, and every sender gets its answer.
TEST_F(Messages, FullSpeedIsTakenOnlyFromTheAgingToolWindow) {
    // Held by pointer so that the window can be destroyed in the middle of the test, to show what
    // happens once no such window exists.
    auto aging = std::make_unique<TitledWindow>("TavAging");
    TitledWindow requester("Requester");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    // Drops whatever the window received during the start, so that later only answers to this
    // test's requests are counted.
    aging->Clear();

    ASSERT_TRUE(MarkSettings());
    EXPECT_EQ(Request(requester.hwnd(), 0x00E70001), 0);
    // A null sender is refused just like a window with another title: the box stays checked and
    // the word stays 4, yet the file is written.
    EXPECT_EQ(Request(nullptr, 0x00E70001), 0);
    EXPECT_EQ(CommandsAfter(600), Sent{});
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_TRUE(Checked(kFullSpeed));
    EXPECT_EQ(Word(kFullSpeedWord), kSet | 4);
    EXPECT_EQ(Answers(requester), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E70001)}));

    // The rows run in order and build on each other. Value 5 is ignored, which shows only because
    // the row before left the box checked with 4 stored; the second 0 then clears it, so that the
    // last row has something to switch on.
    const struct {
        LPARAM code;
        const char* sent;  // nullptr: nothing
        bool checked;
        uint32_t word;
    } cases[] = {
        {0x00E70001, "E7 full-speed 0", false, kSet | 0},
        {0x00E70601, "E7 full-speed 6", true, kSet | 4},  // 6 goes on, 4 is kept
        {0x00E70501, nullptr, true, kSet | 4},
        {0x00E70001, "E7 full-speed 0", false, kSet | 0},
        {0x00E70401, "E7 full-speed 4", true, kSet | 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex32(static_cast<uint32_t>(c.code)));
        aging->Clear();
        ClearCommands();
        ASSERT_TRUE(MarkSettings());
        EXPECT_EQ(Request(aging->hwnd(), c.code), 0);
        // With a command expected, this waits for it and then 400 ms more for extras; with none
        // expected, the pause alone decides.
        EXPECT_EQ(CommandsAfter(400, c.sent ? 1 : 0), c.sent ? Sent{c.sent} : Sent{});
        EXPECT_EQ(Checked(kFullSpeed), c.checked);
        EXPECT_EQ(Word(kFullSpeedWord), c.word);
        EXPECT_TRUE(SavedSinceMark());
        // The answer repeats the request's code even where the panel kept another value (6 asked,
        // 4 stored) or ignored the request (5).
        EXPECT_EQ(Answers(*aging), (std::vector<std::pair<WPARAM, LPARAM>>{From(c.code)}));
    }

    // Without any "TavAging" window nobody may change it.
    aging.reset();
    ClearCommands();
    // The last row left full speed on, so an accepted request to switch it off would show in the
    // box and as a command.
    EXPECT_EQ(Request(requester.hwnd(), 0x00E70001), 0);
    EXPECT_EQ(CommandsAfter(400), Sent{});
    EXPECT_TRUE(Checked(kFullSpeed));
}

TEST_F(Messages, SpeedModeAndWanRequestsChangeTheStoredState) {
    TitledWindow aging("TavAging");
    TitledWindow requester("Requester");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    aging.Clear();

    EXPECT_EQ(Request(requester.hwnd(), 0x00E50101), 0);
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E5 speed 1"}));
    EXPECT_EQ(ListSelection(kSpeedList), 1);
    EXPECT_EQ(Word(kSpeedWord), kSet | 1);
    // The aging window did not ask for anything, yet it gets the same 0x409 message as the
    // requester, because the speed mode changed.
    EXPECT_EQ(Answers(aging), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E50101)}))
        << "the notice of the new mode";
    EXPECT_EQ(Answers(requester), (std::vector<std::pair<WPARAM, LPARAM>>{From(0x00E50101)}));

    // Not a mode: nothing changes; the answer still comes.
    ClearCommands();
    // The value here is 9, which the panel refuses as a mode: no command goes out and the list
    // stays at entry 1.
    EXPECT_EQ(Request(requester.hwnd(), 0x00E50901), 0);
    EXPECT_EQ(CommandsAfter(300), Sent{});
    EXPECT_EQ(ListSelection(kSpeedList), 1);
    // The requester's record was not cleared, so 2 means one answer for the accepted mode and one
    // for the refused one.
    EXPECT_EQ(requester.Count(kPanelReply), 2);

    EXPECT_EQ(Request(requester.hwnd(), 0x00E40102), 0);
    // No clearing is needed before this request, since the refused mode left the command list
    // empty.
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E4 wan 01"}));
    EXPECT_TRUE(Checked(kWanOn));
    EXPECT_EQ(Word(kWanWord), kSet | 1);
}

// A window of another thread that stops taking messages once it exists,
// until the object goes.
class HungWindow {
public:
    // The title is kept as a pointer, not copied, so it must outlive the object; the tests pass
    // literals. Both events have to exist before the thread starts, because the thread uses them
    // at once. The constructor returns when the window is there or after 5 seconds, so hwnd() may
    // be null and the tests check it first.
    explicit HungWindow(const char* title) : title_(title) {
        release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        created_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Main, this, 0, nullptr);
        WaitForSingleObject(created_, 5000);
    }
    // The thread is released and waited for before any handle is closed, because it still waits on
    // release_ and uses this object until it ends.
    ~HungWindow() {
        SetEvent(release_);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(created_);
        CloseHandle(release_);
    }
    HWND hwnd() const { return wnd_; }

private:
    static DWORD WINAPI Main(void* self) {
        auto* h = static_cast<HungWindow*>(self);
        // A window belongs to the thread that creates it, so messages sent to this one can be
        // handled only by this thread. Having no parent, it is a top-level window that can be
        // found by its title.
        h->wnd_ = CreateWindowA("STATIC", h->title_, WS_OVERLAPPED, 0, 0, 50, 20, nullptr, nullptr,
                                nullptr, nullptr);
        SetEvent(h->created_);
        // This kind of wait does not let sent messages in, so a plain SendMessage to the window
        // would block its caller. The limit of 60 seconds ends the thread even if nobody sets the
        // event.
        WaitForSingleObject(h->release_, 60000);  // hung: no messages taken
        // Windows lets only the creating thread destroy a window, so this is done here and not in
        // the destructor.
        DestroyWindow(h->wnd_);
        return 0;
    }
    const char* title_;
    HWND wnd_ = nullptr;
    HANDLE release_ = nullptr, created_ = nullptr, thread_ = nullptr;
};

// Windows named in a request or found by title may belong to a program
// that hangs: the panel gives up on its message after a short while.
TEST_F(Messages, HungAnswerWindowsDoNotStopThePanel) {
    ASSERT_TRUE(StartSynchronised());
    {
        HungWindow requester("Requester");
        ASSERT_NE(requester.hwnd(), nullptr);
        const DWORD t0 = GetTickCount();
        DWORD_PTR result = 1;
        // The test's own limit of 10 seconds keeps it from hanging along with the panel. The panel
        // must give up on the requester well before that, within 5 seconds.
        EXPECT_TRUE(SendMessageTimeoutA(wnd(), kPanelCommand, reinterpret_cast<WPARAM>(requester.hwnd()),
                                        0x00E30101, SMTO_NORMAL, 10000, &result));
        const DWORD took = GetTickCount() - t0;
        std::printf("answer to a hung window given up after %lu ms\n", took);
        EXPECT_LT(took, 5000u);
        // The command must reach the controller even though the answer could not be delivered.
        EXPECT_GE(WaitForCommand("E3 calibrate 1"), 0);
    }
    {
        HungWindow aging("TavAging");
        ASSERT_NE(aging.hwnd(), nullptr);
        ClearCommands();
        // Nobody sends a request here: the new mode comes from the controller, and the panel finds
        // the hung window by its title to give it the notice.
        ASSERT_TRUE(Send("@SM(1)"));  // the notice of a new speed mode
        ASSERT_GE(WaitForCommand("E5 speed 1"), 0);
        EXPECT_TRUE(harness::WaitFor([&] { return panel.Answers(500); }, 5000));
        // A second controller text shows that the panel goes on handling its input after the
        // notice was given up.
        ASSERT_TRUE(Send("@PE(1)"));
        EXPECT_GE(WaitForCommand("E4 wan 01", 5000), 0) << "still parsing";
    }
}

TEST_F(Messages, WanRequestsAreAnsweredToTheRequester) {
    TitledWindow requester("Requester");
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(SendMessageA(wnd(), kWanOnRequest, reinterpret_cast<WPARAM>(requester.hwnd()), 0), 0);
    // The answer is a message of its own, 2025 for on and 2027 for off, and must be there as soon
    // as the send returns.
    EXPECT_EQ(requester.Count(kWanOnDone), 1);
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E4 wan 01"}));
    EXPECT_TRUE(Checked(kWanOn));
    EXPECT_EQ(Word(kWanWord), kSet | 1);

    ClearCommands();
    EXPECT_EQ(SendMessageA(wnd(), kWanOffRequest, reinterpret_cast<WPARAM>(requester.hwnd()), 0), 0);
    // Stops the test when no answer came, because the next two lines read the first entry of the
    // list.
    ASSERT_EQ(requester.Count(kWanOffDone), 1);
    EXPECT_EQ(requester.Of(kWanOffDone)[0].wParam, 0u);
    EXPECT_EQ(requester.Of(kWanOffDone)[0].lParam, 0);
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E4 wan 00"}));
    EXPECT_TRUE(Checked(kWanOff));
    EXPECT_EQ(Word(kWanWord), kSet | 0);

    // Without a requester window: switched, nobody answered.
    ClearCommands();
    EXPECT_EQ(SendMessageA(wnd(), kWanOnRequest, 0, 0), 0);
    EXPECT_EQ(CommandsAfter(300, 1), (Sent{"E4 wan 01"}));
    // Still the one answer from the first request, since the requester's record was not cleared
    // and this request named no window.
    EXPECT_EQ(requester.Count(kWanOnDone), 1);
    EXPECT_EQ(Word(kWanWord), kSet | 1);
}

// The outside requester talks to "RudWin", the relay the panel started; the
// answer comes back before its own send returns.
TEST_F(Messages, WanRequestsThroughTheRelay) {
    TitledWindow requester("Requester");
    ASSERT_TRUE(StartSynchronised());
    HWND relay = harness::WaitForWindow("RudWin", 5000);
    ASSERT_NE(relay, nullptr);
    // The relay must live in another process than the panel; otherwise the test would not cover
    // the way through a second program.
    EXPECT_NE(harness::WindowProcess(relay), pid());
    // On comes first and off second, so the stored word must end at 0. The two answers have
    // different numbers, so each is counted once without clearing.
    for (const auto& r : {std::make_pair(kWanOnRequest, kWanOnDone), std::make_pair(kWanOffRequest, kWanOffDone)}) {
        SendMessageA(relay, r.first, reinterpret_cast<WPARAM>(requester.hwnd()), 0);
        EXPECT_EQ(requester.Count(r.second), 1) << r.first;
    }
    EXPECT_EQ(CommandsAfter(400, 2), (Sent{"E4 wan 01", "E4 wan 00"}));
    EXPECT_EQ(Word(kWanWord), kSet | 0);
}

TEST_F(Messages, CameraButtonStartsTheCameraProgramOnceAndHides) {
    // The camera is stored as on so that its button is enabled once the panel has started.
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kCameraWord, kSet | 1}})));
    ASSERT_TRUE(StartSynchronised());
    EXPECT_TRUE(Enabled(kCameraButton));
    ASSERT_TRUE(ShowPanel());
    panel.Click(kCameraButton);
    EXPECT_TRUE(WaitForStarted("TavCam.exe|", 1));
    EXPECT_TRUE(harness::WaitFor([&] { return !panel.Visible(); }, 10000));

    // While a "TavCam" window exists the button does nothing.
    TitledWindow camera("TavCam");
    // The first click hid the panel, so it is shown again; staying visible afterwards is part of
    // the proof that the second click did nothing.
    ASSERT_TRUE(ShowPanel());
    panel.Click(kCameraButton);
    harness::PumpMessages(1000);
    EXPECT_EQ(Started("TavCam.exe|"), 1);
    EXPECT_TRUE(panel.Visible());
}

// The wireless adapter's interface name (any case) arriving or going away
// runs devcon where the adapter's presence contradicts the LAN state.
TEST_F(Messages, AdapterNoticesRunDevconWhereTheLanStateDisagrees) {
    const std::string adapter = "\\\\?\\sd#vid_02df&pid_9103#5&1a2b3c&0&1#{ad498944-762f-11d0-8dcb-00c04fc3358c}";
    const std::string other = "\\\\?\\USB#VID_046D&PID_C52B#6&2b3c4d&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kLanWord, kSet | 0}})));
    ASSERT_TRUE(StartSynchronised());
    // The start with the LAN off already ran devcon once to disable the adapter, so the totals
    // below count from 1.
    ASSERT_EQ(Started(kDevconDisable), 1);

    // The counts are running totals since the start, not per row. Only the first row adds one: the
    // adapter arrives while the LAN is off. The other device leaves the text as it was, and a mere
    // query to remove the adapter changes nothing either.
    const struct {
        WPARAM event;
        const std::string* name;
        int disables, enables;
        const char* text;
    } off[] = {
        {DBT_DEVICEARRIVAL, &adapter, 2, 0, "la"},
        {DBT_DEVICEARRIVAL, &other, 2, 0, "la"},
        {DBT_DEVICEREMOVECOMPLETE, &other, 2, 0, "la"},
        {DBT_DEVICEREMOVECOMPLETE, &adapter, 2, 0, "LR"},
        {DBT_DEVICEQUERYREMOVE, &adapter, 2, 0, "LR"},
    };
    for (const auto& c : off) {
        // The first 4 characters are the same in both names and are skipped, so that the trace
        // shows the part that differs.
        SCOPED_TRACE(c.name->substr(4, 20) + " " + std::to_string(c.event));
        EXPECT_EQ(SendDeviceInterfaceEvent(wnd(), c.event, *c.name), 0);
        // A pause is needed only when no new start is expected, to give a wrong one time to
        // appear; otherwise the next line does the waiting.
        harness::PumpMessages(c.disables > Started(kDevconDisable) ? 0 : 300);
        EXPECT_TRUE(WaitForStarted(kDevconDisable, c.disables));
        EXPECT_EQ(Started(kDevconEnable), c.enables);
        EXPECT_EQ(Text(kAdapterEventText), c.text);
    }

    // With the LAN on the rule turns round: the adapter's arrival agrees with the state and its
    // removal does not. The text is in capitals where they agree ("LA", "LR") and in small letters
    // where devcon is run ("la", "lr").
    panel.Click(kLanOn);
    ASSERT_TRUE(WaitForStarted(kDevconEnable, 1));
    EXPECT_EQ(Text(kAdapterEventText), "L*");
    EXPECT_EQ(SendDeviceInterfaceEvent(wnd(), DBT_DEVICEARRIVAL, adapter), 0);
    harness::PumpMessages(300);
    EXPECT_EQ(Text(kAdapterEventText), "LA");
    EXPECT_EQ(Started(kDevconEnable), 1);
    EXPECT_EQ(SendDeviceInterfaceEvent(wnd(), DBT_DEVICEREMOVECOMPLETE, adapter), 0);
    EXPECT_TRUE(WaitForStarted(kDevconEnable, 2)) << "an enable request";
    EXPECT_EQ(Text(kAdapterEventText), "lr");

    // Other device-change messages, without a record: answered 0.
    DWORD_PTR result = 1;
    EXPECT_TRUE(SendMessageTimeoutA(wnd(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_ABORTIFHUNG,
                                    3000, &result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(CommandsAfter(200), Sent{});
    // The exact total at the end: one disable from the start and one from the adapter arriving
    // with the LAN off.
    EXPECT_EQ(Started(kDevconDisable), 2);
}

class DisplaySetting : public Messages {
protected:
    HWND Open() {
        // The click has to return while the dialog is still open, because the wait for its window
        // comes after it.
        panel.Click(kDisplaySetting);
        return panel_test::WaitForMessageBox(pid(), "Display Setting", 5000);
    }
    bool Close(HWND dialog, int button) {
        return panel_test::PressMessageBoxButton(dialog, button);
    }
    static bool BoxChecked(HWND dialog, int id) {
        // The message carries no pointers, so it can read a check box in another process.
        return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
};

TEST_F(DisplaySetting, ChoosesTheModesAndTheColourQuality) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(MarkSettings());

    // OK without changes writes nothing.
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The 18 boxes from 1069 to 1086 stand for bits 0 to 17 of the stored mode mask; 1087 is the
    // list for the colour quality.
    for (int id = 1069; id <= 1086; ++id) EXPECT_TRUE(BoxChecked(dialog, id)) << id;
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1087), CB_GETCURSEL, 0, 0), 0);
    panel_test::PaintedScreenshot(dialog, "panel_display_setting");
    ASSERT_TRUE(Close(dialog, IDOK));
    harness::PumpMessages(300);
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(Word(kModeMaskWord), 0xFFFFFFFFu);

    // 640x480 off, "Medium (16 bit)": both stored and saved.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Setting a box or a list entry by message sends the dialog no click or selection notice, so
    // the panel has to read the controls when OK is pressed.
    SendMessageA(GetDlgItem(dialog, 1069), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dialog, 1087), CB_SETCURSEL, 1, 0);
    ASSERT_TRUE(Close(dialog, IDOK));
    EXPECT_TRUE(WaitForSave());
    // All 18 bits set would be 0x3FFFF; without bit 0, the box 1069, that leaves 0x3FFFE. The top
    // bit marks the word as set.
    EXPECT_EQ(Word(kModeMaskWord), kSet | 0x3FFFEu);
    EXPECT_EQ(Word(kColourWord), kSet | 1);

    // Shown again as stored; Cancel changes nothing.
    ASSERT_TRUE(MarkSettings());
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(BoxChecked(dialog, 1069));
    EXPECT_TRUE(BoxChecked(dialog, 1070));
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1087), CB_GETCURSEL, 0, 0), 1);
    // Had Cancel stored this, the mask would lose bit 1 as well and become 0x3FFFC.
    SendMessageA(GetDlgItem(dialog, 1070), BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(Close(dialog, IDCANCEL));
    harness::PumpMessages(300);
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(Word(kModeMaskWord), kSet | 0x3FFFEu);
    EXPECT_EQ(CommandsAfter(100), Sent{});
}

// A display change re-centres a shown panel and tells the controller the
// orientation only when it changed.
TEST_F(Messages, DisplayChangeRecentresAndSendsOnlyANewOrientation) {
    ASSERT_TRUE(StartSynchronised());
    // The first number is the colour depth, the second holds width and height. This first notice
    // comes while the panel is hidden and must not bring it up.
    SendMessageA(wnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 600));
    EXPECT_EQ(CommandsAfter(400), Sent{});
    EXPECT_FALSE(panel.Visible());

    ASSERT_TRUE(ShowPanel());
    SetWindowPos(wnd(), nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    harness::PumpMessages(200);
    // The panel must really be off centre first, or the check after the next notice would pass
    // without any re-centring.
    ASSERT_FALSE(panel.Centred());
    SendMessageA(wnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 600));
    EXPECT_TRUE(harness::WaitFor([&] { return panel.Centred(); }, 10000));
    EXPECT_EQ(CommandsAfter(300), Sent{});
}

// Start-up fills every control from the settings file without sending
// anything beyond the two pushes.
TEST_F(Messages, StartUpFillsTheControlsFromTheSettings) {
    // Speed mode and LAN are not among the words given here, so the checks on them below rest on
    // the rest of the record.
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kBrightnessWord, kSet | 60},
                                                        {kWanWord, kSet | 1},
                                                        {kBluetoothWord, kSet | 1},
                                                        {kCameraWord, kSet | 1},
                                                        {kLanModeWord, kSet | 1},
                                                        {kFullSpeedWord, kSet | 0}})));
    ASSERT_TRUE(StartSynchronised());
    EXPECT_EQ(SliderPosition(), 60);
    EXPECT_EQ(Text(kSliderText), "60%");
    EXPECT_EQ(ListSelection(kSpeedList), 0);
    EXPECT_FALSE(Checked(kFullSpeed));
    EXPECT_TRUE(Shown(kFullSpeed));
    EXPECT_EQ(Text(kSpeedText), "-");
    EXPECT_TRUE(Checked(kLanOn));
    EXPECT_EQ(ListSelection(kLanModeList), 1);
    EXPECT_TRUE(Checked(kBtOn));
    EXPECT_TRUE(Checked(kWanOn));
    EXPECT_TRUE(Enabled(kWanReset));
    EXPECT_TRUE(Checked(kCameraOn));
    EXPECT_TRUE(Enabled(kCameraButton));
    EXPECT_EQ(Text(kMixerText), "0") << "no mixer device under Wine";
    EXPECT_FALSE(Text(kThrottleText).empty());
    // The text depends on the system's power policy, so the test asks only that it is filled in
    // and is not the "-" that the speed text shows; the value is printed for the log.
    EXPECT_NE(Text(kThrottleText), "-");
    std::printf("power policy text %s\n", Text(kThrottleText).c_str());
    EXPECT_FALSE(ReadOsd().visible);
    // Shown only for the picture, after all checks: the controls have to be filled while the panel
    // is still hidden.
    ASSERT_TRUE(ShowPanel());
    panel_test::PaintedScreenshot(wnd(), "panel_controls_main");
}

}  // namespace
