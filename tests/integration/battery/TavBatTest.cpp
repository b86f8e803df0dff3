// TavBat under Wine: the start rule, the window it shows for Wine's power
// status (mains, no system battery: every reading is ignored), the keys,
// placement, the About box, the version resource and WM_QUIT.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Harness.h"
#include "PanelStandIn.h"

using harness::ChildProcess;
using harness::RecordingWindow;

namespace {

constexpr int kPercentText = 1000;
constexpr int kSourceIcon = 1001;
constexpr int kChargeBar = 1002;
constexpr int kTimeText = 1003;

// If the class name can't be read, the zeroed buffer gives an empty string, which fails the
// comparison instead of matching by chance.
std::string ClassOf(HWND wnd) {
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof name);
    return name;
}

// Expects red in the high byte (0xRRGGBB), the reverse of what GetRValue assumes. Each channel may
// be off by 16: cyan (0, 255, 255) accepts red up to 16 and green and blue from 239.
bool Near(COLORREF rgb, int r, int g, int b) {
    return std::abs(static_cast<int>((rgb >> 16) & 0xFF) - r) <= 16 &&
           std::abs(static_cast<int>((rgb >> 8) & 0xFF) - g) <= 16 &&
           std::abs(static_cast<int>(rgb & 0xFF) - b) <= 16;
}

// lParam of a key message: repeat 1, and for key up the previous-state and
// transition bits.
LPARAM KeyLParam(bool up) { return up ? static_cast<LPARAM>(0xC0000001u) : 1; }

// Posts the key straight to `target`, whichever window has the focus, and doesn't wait for it to
// be handled.
void PostKey(HWND target, bool up, UINT key) {
    PostMessageA(target, up ? WM_KEYUP : WM_KEYDOWN, key, KeyLParam(up));
}

// Starts TavBat in `dir` and returns its exit code, or -1 while it still runs.
long RunAndWaitForExit(const harness::WorkDir& dir, ChildProcess& bat) {
    return harness::RunToExit(bat, dir.file("TavBat.exe"), dir.path(), 10000);
}

TEST(TavBatStart, RefusesWithoutAPanelWindow) {
    // A panel window left on the desktop would make the start rule pass, so the test stops here if
    // there is one.
    ASSERT_EQ(FindWindowA(nullptr, "TavWin"), nullptr);
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromBin("TavBat.exe"));
    ChildProcess bat;
    EXPECT_EQ(RunAndWaitForExit(dir, bat), 1);
    EXPECT_EQ(harness::CountWindows("TavBat"), 0);
}

TEST(TavBatStart, RefusesWhenATavBatWindowExists) {
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromBin("TavBat.exe"));
    harness::PanelStandIn panel;
    // With the panel running, exit code 1 can't come from a missing panel and must come from the
    // existing TavBat window.
    ASSERT_TRUE(panel.Start(dir));
    RecordingWindow earlier("TavBat");
    ChildProcess bat;
    EXPECT_EQ(RunAndWaitForExit(dir, bat), 1);
    EXPECT_EQ(harness::CountWindows("TavBat"), 1);
    // The one remaining window must belong to this test process, so it is `earlier` and not one
    // that the refused copy left behind.
    EXPECT_EQ(harness::WindowProcess(FindWindowA(nullptr, "TavBat")), GetCurrentProcessId());
}

TEST(TavBatStart, VersionResourceIs1030) {
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromBin("TavBat.exe"));
    DWORD high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(dir.file("TavBat.exe"), high, low));
    // Each half packs two 16-bit numbers: 0x00010000 is 1.0 and 0x00030000 is 3.0, together
    // version 1.0.3.0.
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(low, 0x00030000u);
}

// A running meter beside the stand-in panel.
class TavBatTest : public ::testing::Test {
protected:
    // The panel has to be up before the meter, which otherwise exits with code 1. When an
    // assertion fails here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(dir.CopyFromBin("TavBat.exe"));
        ASSERT_TRUE(panel.Start(dir));
        ASSERT_TRUE(bat.Start(dir.file("TavBat.exe"), dir.path()));
        wnd = harness::WaitForProcessWindow(bat.pid(), "TavBat", 10000);
        ASSERT_NE(wnd, nullptr);
    }
    void TearDown() override {
        // `wnd` may be null after a failed SetUp, or its window may already be gone, hence both
        // checks.
        if (wnd && IsWindow(wnd)) PostMessageA(wnd, WM_QUIT, 0, 0);
        EXPECT_TRUE(bat.WaitExit(5000));
    }
    HWND Item(int id) const { return GetDlgItem(wnd, id); }
    // Waits until the window's rectangle satisfies `condition`.
    bool WaitRect(const std::function<bool(const RECT&)>& condition) {
        return harness::WaitFor([&] { return condition(harness::WindowRect(wnd)); }, 10000);
    }

    // Members are destroyed in reverse order: the meter first, then the panel, and last the
    // directory they were started from.
    harness::WorkDir dir;
    harness::PanelStandIn panel;
    ChildProcess bat;
    HWND wnd = nullptr;
};

TEST_F(TavBatTest, WindowStyleTopmostOnTheTaskbarAndCentred) {
    EXPECT_EQ(harness::CountWindows("TavBat"), 1);
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(wnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A plain truth test would also pass for a
    // window with only a border.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(harness::IsCentredOnScreen(wnd));
}

TEST_F(TavBatTest, ControlsShowTheStartStateForAnIgnoredReading) {
    const struct {
        int id;
        const char* cls;
    } controls[] = {{kPercentText, "Static"},
                    {kSourceIcon, "Static"},
                    {kChargeBar, "msctls_progress32"},
                    {kTimeText, "Static"}};
    for (const auto& c : controls) {
        ASSERT_NE(Item(c.id), nullptr) << c.id;
        EXPECT_STREQ(ClassOf(Item(c.id)).c_str(), c.cls) << c.id;
    }
    EXPECT_TRUE(GetWindowLongA(Item(kPercentText), GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_TRUE(GetWindowLongA(Item(kTimeText), GWL_EXSTYLE) & WS_EX_STATICEDGE);
    EXPECT_TRUE(GetWindowLongA(Item(kChargeBar), GWL_STYLE) & PBS_SMOOTH);

    // Wine reports mains with no system battery: the reading is ignored at
    // start and at every tick, so the texts stay as initialised.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "at start" : "after a timer tick");
        EXPECT_EQ(harness::WindowText(Item(kPercentText)), "0%");
        EXPECT_EQ(harness::WindowText(Item(kTimeText)), "--:--");
        EXPECT_EQ(SendMessageA(Item(kChargeBar), PBM_GETPOS, 0, 0), 0);
        // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is
        // FALSE.
        EXPECT_EQ(SendMessageA(Item(kChargeBar), PBM_GETRANGE, TRUE, 0), 0);
        EXPECT_EQ(SendMessageA(Item(kChargeBar), PBM_GETRANGE, FALSE, 0), 100);
        // The second pass means something only if TavBat's timer fires during this wait, so a
        // longer timer period needs a longer wait.
        if (pass == 0) harness::PumpMessages(4500);
    }
}

TEST_F(TavBatTest, ShowsTheMainsIconAndAnEmptyBlackBar) {
    harness::PumpMessages(300);  // let the window finish painting
    // Right and bottom of a window rectangle are exclusive. The last row is bottom - 1, so the
    // probe at left + 1, bottom - 2 lies one pixel inside the lower left corner.
    const RECT icon = harness::WindowRect(Item(kSourceIcon));
    // The mains icon is on cyan, the battery icon on green.
    const COLORREF corner = harness::ScreenPixel(icon.left + 1, icon.bottom - 2);
    // Pure green would fail on the blue channel, which would be 0 instead of 255.
    EXPECT_TRUE(Near(corner, 0, 255, 255)) << std::hex << corner;
    const RECT bar = harness::WindowRect(Item(kChargeBar));
    const COLORREF inside = harness::ScreenPixel((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    EXPECT_TRUE(Near(inside, 0, 0, 0)) << std::hex << inside;
    EXPECT_FALSE(harness::Screenshot(wnd, "TavBat").empty());
}

TEST_F(TavBatTest, ArrowKeyUpMovesToTheScreenEdges) {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    const RECT start = harness::WindowRect(wnd);
    const int w = start.right - start.left;
    const int h = start.bottom - start.top;
    // The moves build on each other, so their order matters. For a 200 x 100 window on an 800 x
    // 600 screen, the top left corner goes from 300,250 to 0,250 (Left), 300,250 (Enter), 300,0
    // (Up), 600,0 (Right), 600,500 (Down) and back to 300,250. Without the first Enter, Up would
    // not find x at `start.left`.
    const struct {
        const char* what;
        UINT key;
        // A key posted to a control must move the whole window too, just as if the window itself
        // had received it.
        HWND target;  // the window or one of its controls
        std::function<bool(const RECT&)> arrived;
    } moves[] = {
        {"Left: x 0, y kept", VK_LEFT, wnd,
         [&](const RECT& r) { return r.left == 0 && r.top == start.top; }},
        {"Enter: centred", VK_RETURN, wnd, [&](const RECT&) { return harness::IsCentredOnScreen(wnd); }},
        {"Up: y 0, x kept", VK_UP, Item(kTimeText),
         [&](const RECT& r) { return r.top == 0 && r.left == start.left; }},
        {"Right: right side at the screen width", VK_RIGHT, wnd,
         [&](const RECT& r) { return r.right == cx && r.top == 0; }},
        {"Down: bottom at the screen height", VK_DOWN, Item(kPercentText),
         [&](const RECT& r) { return r.bottom == cy && r.right == cx; }},
        {"Enter again: centred", VK_RETURN, Item(kChargeBar),
         [&](const RECT&) { return harness::IsCentredOnScreen(wnd); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        PostKey(m.target, true, m.key);
        EXPECT_TRUE(WaitRect(m.arrived));
        const RECT r = harness::WindowRect(wnd);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
    }
}

TEST_F(TavBatTest, KeyDownDoesNothingAndNeverCloses) {
    const RECT start = harness::WindowRect(wnd);
    // Enter comes first, so a centring on key down could not hide a move made by a later arrow
    // key.
    for (UINT key : {VK_RETURN, VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        PostKey(wnd, false, key);
        PostKey(Item(kPercentText), false, key);
    }
    // Posted messages are handled in order: once this key up has moved the
    // window, every key down before it has been handled.
    PostKey(wnd, true, VK_UP);
    ASSERT_TRUE(WaitRect([](const RECT& r) { return r.top == 0; }));
    // The final Up changes only y, so a different x would mean that a Left or Right key down had
    // acted.
    EXPECT_EQ(harness::WindowRect(wnd).left, start.left);
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_TRUE(bat.Running());
}

TEST_F(TavBatTest, EnterAndEscapeKeyUpDoNotClose) {
    PostKey(wnd, true, VK_LEFT);
    PostKey(wnd, true, VK_RETURN);
    ASSERT_TRUE(WaitRect([&](const RECT&) { return harness::IsCentredOnScreen(wnd); }));
    PostKey(wnd, true, VK_ESCAPE);
    ASSERT_TRUE(harness::WaitFor([&] { return IsIconic(wnd) != FALSE; }, 10000));
    // Leaves time for a close that might follow the minimising to show up in the checks below.
    harness::PumpMessages(200);
    EXPECT_TRUE(IsWindow(wnd));
    EXPECT_TRUE(bat.Running());
    ShowWindow(wnd, SW_RESTORE);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsIconic(wnd); }, 10000));
    EXPECT_TRUE(bat.Running());
}

TEST_F(TavBatTest, OtherKeysChangeNothing) {
    const RECT start = harness::WindowRect(wnd);
    // A braced list in a range-for needs a single element type. The VK_ constants are int and 'A'
    // is char, hence the casts.
    for (UINT key : {static_cast<UINT>(VK_TAB), static_cast<UINT>(VK_SPACE),
                     static_cast<UINT>(VK_HOME), static_cast<UINT>('A')}) {
        PostKey(wnd, false, key);
        PostKey(wnd, true, key);
    }
    PostKey(wnd, true, VK_LEFT);
    ASSERT_TRUE(WaitRect([](const RECT& r) { return r.left == 0; }));
    EXPECT_EQ(harness::WindowRect(wnd).top, start.top);
    EXPECT_TRUE(bat.Running());
}

TEST_F(TavBatTest, CentredWhenShownAgainAndOnDisplayChangeWhileVisible) {
    // Moves the window off centre, so that a later centring can be seen.
    PostKey(wnd, true, VK_LEFT);
    ASSERT_TRUE(WaitRect([](const RECT& r) { return r.left == 0; }));
    ShowWindow(wnd, SW_HIDE);
    ASSERT_TRUE(harness::WaitFor([&] { return !IsWindowVisible(wnd); }, 10000));

    // Hidden: a display change leaves the window where it is.
    PostMessageA(wnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    PostKey(wnd, true, VK_UP);
    ASSERT_TRUE(WaitRect([](const RECT& r) { return r.top == 0; }));
    // Up keeps x, so a left edge still at 0 shows that the display change posted before it did not
    // centre the hidden window.
    EXPECT_EQ(harness::WindowRect(wnd).left, 0);

    ShowWindow(wnd, SW_SHOW);
    // Both conditions are polled together, because the window may be visible a moment before it is
    // centred.
    EXPECT_TRUE(harness::WaitFor([&] { return IsWindowVisible(wnd) && harness::IsCentredOnScreen(wnd); }, 10000));

    // Visible: a display change centres it.
    PostKey(wnd, true, VK_DOWN);
    ASSERT_TRUE(WaitRect([](const RECT& r) { return r.bottom == GetSystemMetrics(SM_CYSCREEN); }));
    // Only the message is posted; the real screen mode stays as it is.
    PostMessageA(wnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    EXPECT_TRUE(WaitRect([&](const RECT&) { return harness::IsCentredOnScreen(wnd); }));
}

TEST_F(TavBatTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    // The system uses the low four bits of a WM_SYSCOMMAND value itself, so programs mask them
    // off. 0x0010 and 0x001F, the two ends of the range, both become 0x0010.
    for (WPARAM command : {0x0010u, 0x001Fu}) {
        SCOPED_TRACE(command);
        // Posted rather than sent, since sending could block this test until the box is closed.
        PostMessageA(wnd, WM_SYSCOMMAND, command, 0);
        HWND about = harness::WaitForBoxWithOk("About TavBat", 5000);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(harness::WindowProcess(about), bat.pid());
        EXPECT_NE(FindWindowExA(about, nullptr, "Button", "OK"), nullptr);
        EXPECT_NE(FindWindowExA(about, nullptr, "Static", "TavBat v1.03"), nullptr);
        PostMessageA(about, WM_COMMAND, IDOK, 0);
        // The old box must be gone before the next round, or the search there could find it again.
        EXPECT_TRUE(harness::WaitForNoWindow("About TavBat", 5000));
    }
    // Other system commands keep their default handling.
    PostMessageA(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return IsIconic(wnd) != FALSE; }, 10000));
    EXPECT_EQ(FindWindowA(nullptr, "About TavBat"), nullptr);
    EXPECT_TRUE(bat.Running());
}

TEST_F(TavBatTest, QuitPostedToTheWindowEndsTheProcess) {
    PostMessageA(wnd, WM_QUIT, 0, 0);
    // Starts at a value other than the expected 0, so the check below can't pass on an untouched
    // variable.
    DWORD code = 99;
    ASSERT_TRUE(bat.WaitExit(5000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(harness::WaitForNoWindow("TavBat", 10000));
    EXPECT_TRUE(panel.process().Running());
    // Keeps TearDown from posting to a handle whose window is gone and whose value the system may
    // reuse.
    wnd = nullptr;
}

}  // namespace
