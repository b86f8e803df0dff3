// RudTscCb under Wine: one copy at a time, a top-most window over the whole
// screen with the grid, one animated target at a time at the corners, touches
// accepted only within 2 pixels, the end after the fourth target or on
// Esc/Enter. Runs on whatever screen the session has; the expected figures
// come from the table of known screens below, not from the program's code.
//
// Touches are real mouse input (SendInput: move and press, then release):
// they reach the window through the platform's own hit testing, so the
// tests also show that the window is on top, covers the point and gets
// client coordinates equal to screen coordinates. Posted WM_LBUTTONDOWN
// messages are used only for coordinates that no mouse can produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Harness.h"

using harness::ChildProcess;
using harness::PressKey;
using harness::WaitFor;

namespace {

struct Pt {
    int x;
    int y;
};

struct ScreenCase {
    const char* name;
    int width;
    int height;
    Pt targets[4];
};

const ScreenCase kScreens[] = {
    {"1024x600", 1024, 600, {{64, 37}, {960, 37}, {960, 562}, {64, 562}}},
    {"800x480", 800, 480, {{50, 30}, {750, 30}, {750, 450}, {50, 450}}},
};

const ScreenCase* ThisScreen() {
    for (const ScreenCase& s : kScreens)
        if (GetSystemMetrics(SM_CXSCREEN) == s.width && GetSystemMetrics(SM_CYSCREEN) == s.height)
            return &s;
    return nullptr;
}

// Colours as harness::ScreenPixel reports them (0xRRGGBB).
constexpr COLORREF kYellow = 0xFFFF00;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

COLORREF DialogFace() {
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return RGB(GetBValue(c), GetGValue(c), GetRValue(c));
}

// Points around a target centre that the ring pictures colour yellow (a band
// about 7.6 pixels out) and black (the ring 10 pixels out), off the crosshair.
constexpr Pt kYellowProbes[] = {{7, 3}, {-3, 7}, {-7, -3}, {3, -7}};
constexpr Pt kBlackRingProbe{8, 6};

bool ProbesAre(Pt t, COLORREF colour) {
    for (Pt p : kYellowProbes)
        if (harness::ScreenPixel(t.x + p.x, t.y + p.y) != colour) return false;
    return true;
}

// Left edge of the cleared square's outline, beside the target.
bool OutlineLeftOf(Pt t) { return harness::ScreenPixel(t.x - 24, t.y + 10) == kBlack; }

// The ring pictures are on the screen at `t`. They are combined with the
// screen by AND, so the cleared square's outline still shows through their
// white corners.
bool RingsShownAt(Pt t) {
    return ProbesAre(t, kYellow) &&
           harness::ScreenPixel(t.x + kBlackRingProbe.x, t.y + kBlackRingProbe.y) == kBlack &&
           OutlineLeftOf(t);
}

// The cleared square at `t`: white inside, a black outline 24 pixels out on
// the left and top, 23 on the right and bottom.
bool ClearedAt(Pt t) {
    return ProbesAre(t, kWhite) && OutlineLeftOf(t) &&
           harness::ScreenPixel(t.x + 23, t.y - 10) == kBlack &&
           harness::ScreenPixel(t.x + 10, t.y - 24) == kBlack &&
           harness::ScreenPixel(t.x - 10, t.y + 23) == kBlack;
}

// True when the rings never appear at `t` for `ms` milliseconds.
bool NoRingsFor(Pt t, DWORD ms) {
    return !WaitFor([&] { return ProbesAre(t, kYellow); }, ms);
}

// The visible dialog of process `pid` (the calibration window has no title).
HWND ProcessDialog(DWORD pid) {
    return harness::FindProcessWindow(
        pid, [](HWND wnd) { return IsWindowVisible(wnd) && harness::IsDialogBox(wnd); });
}

HWND WaitForProcessDialog(DWORD pid, DWORD ms) {
    HWND found = nullptr;
    WaitFor([&] { return (found = ProcessDialog(pid)) != nullptr; }, ms);
    return found;
}

BOOL CALLBACK CountFullScreenDialog(HWND wnd, LPARAM l) {
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    RECT r;
    if (IsWindowVisible(wnd) && std::string(cls) == "#32770" && GetWindowRect(wnd, &r) &&
        r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
        r.bottom == GetSystemMetrics(SM_CYSCREEN))
        ++*reinterpret_cast<int*>(l);
    return TRUE;
}

int CountFullScreenDialogs() {
    int count = 0;
    EnumWindows(CountFullScreenDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A real click at `p`: one input event moves the cursor there and presses
// the left button, a second releases it. Moving and pressing in one event
// leaves no room for a late cursor update from the display to move the
// press (SetCursorPos followed by a press raced that way under Wine).
// Absolute coordinates are in 1/65536 of the screen, rounded up so that the
// platform's truncating conversion lands on `p` exactly.
// Under Wine the cursor has been seen to stay where it was after such an
// event (x86_64 build, virtual desktop, busy machine); the click is then sent
// again. A press that stayed behind lands on the grid away from the shown
// target, which is a miss and changes nothing.
bool Click(Pt p) {
    const LONG w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[2] = {};
    in[0].type = INPUT_MOUSE;
    in[0].mi.dx = (p.x * 65536L + w - 1) / w;
    in[0].mi.dy = (p.y * 65536L + h - 1) / h;
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    in[1].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (SendInput(2, in, sizeof(INPUT)) != 2) return false;
        const bool arrived = WaitFor(
            [&] {
                POINT at{};
                return GetCursorPos(&at) && at.x == p.x && at.y == p.y;
            },
            1500);
        if (arrived) return true;
    }
    return false;
}

// Where the cursor is, for the message of a click that did not arrive.
std::string CursorText() {
    POINT at{};
    if (!GetCursorPos(&at)) return "cursor position unknown";
    return "cursor at " + std::to_string(at.x) + "," + std::to_string(at.y);
}

class CalibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = ThisScreen();
        ASSERT_NE(screen, nullptr) << "unexpected screen " << GetSystemMetrics(SM_CXSCREEN) << "x"
                                   << GetSystemMetrics(SM_CYSCREEN);
        ASSERT_TRUE(dir.CopyFromBin("RudTscCb.exe"));
        ASSERT_TRUE(program.Start(dir.file("RudTscCb.exe"), dir.path()));
        window = WaitForProcessDialog(program.pid(), 10000);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitFor([&] { return RingsShownAt(target(0)); }, 5000))
            << "no target drawn at the top left";
    }

    Pt target(int index) const { return screen->targets[index]; }
    Pt Offset(Pt p, Pt d) const { return Pt{p.x + d.x, p.y + d.y}; }
    // A point well away from every target and from the version text. Clicking
    // it between two clicks near a target keeps them from pairing up as a
    // double click.
    Pt Elsewhere() const { return Pt{screen->width / 2 + 77, screen->height / 2 + 51}; }

    // A touch at `p`, after one somewhere else.
    void Touch(Pt p) {
        ASSERT_TRUE(Click(Elsewhere())) << CursorText();
        ASSERT_TRUE(Click(p)) << p.x << "," << p.y << ", " << CursorText();
    }

    // The target shown is still `index`: rings keep coming back there and
    // never show at the next corner during a whole animation cycle.
    void ExpectTargetStill(int index) {
        harness::PumpMessages(200);
        EXPECT_TRUE(WaitFor([&] { return RingsShownAt(target(index)); }, 10000)) << index;
        if (index + 1 < 4) {
            EXPECT_TRUE(NoRingsFor(target(index + 1), 900)) << index;
        }
        EXPECT_TRUE(program.Running());
    }

    std::string ShotName(const char* what) const {
        return std::string("calibration_") + screen->name + "_" + what;
    }

    const ScreenCase* screen = nullptr;
    harness::WorkDir dir;
    ChildProcess program;
    HWND window = nullptr;
};

TEST_F(CalibrationTest, TopMostPopupCoversTheWholeScreen) {
    // The program sizes its window from the screen it sees itself; in the
    // virtual-desktop run this shows that it sees the same 800 x 480 screen
    // as the test.
    RECT r{};
    ASSERT_TRUE(GetWindowRect(window, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, screen->width);
    EXPECT_EQ(r.bottom, screen->height);
    RECT c{};
    ASSERT_TRUE(GetClientRect(window, &c));
    EXPECT_EQ(c.right - c.left, screen->width);
    EXPECT_EQ(c.bottom - c.top, screen->height);

    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // The screen is the window's wherever one looks (the version text is its
    // child).
    for (Pt p : {Pt{0, 0}, Pt{screen->width - 1, screen->height - 1}, Pt{screen->width / 2, 1},
                 Pt{screen->width / 2 - 3, screen->height / 2 - 3}, Elsewhere()}) {
        HWND at = WindowFromPoint(POINT{p.x, p.y});
        EXPECT_TRUE(at == window || GetParent(at) == window) << p.x << "," << p.y;
    }
}

TEST_F(CalibrationTest, VersionTextTouchesTheCentreFromTheUpperLeft) {
    HWND text = GetWindow(window, GW_CHILD);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GetWindow(text, GW_HWNDNEXT), nullptr) << "one control only";
    char caption[32] = {};
    GetWindowTextA(text, caption, sizeof caption);
    EXPECT_STREQ(caption, "v1.02");
    EXPECT_EQ(GetDlgCtrlID(text), -1);
    EXPECT_TRUE(GetWindowLongA(text, GWL_STYLE) & SS_CENTER);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(text, &r));
    EXPECT_GT(r.right - r.left, 0);
    EXPECT_GT(r.bottom - r.top, 0);
    EXPECT_EQ(r.right, screen->width / 2 - 1);
    EXPECT_EQ(r.bottom, screen->height / 2 - 1);
}

TEST_F(CalibrationTest, GridLinesEverySixteenthOnTheDialogBackground) {
    const COLORREF face = DialogFace();
    const int w = screen->width, h = screen->height;
    // Lines and cell interiors away from the targets and the version text.
    for (int i : {3, 5, 11, 13}) {
        const int x = i * w / 16, y = i * h / 16;
        SCOPED_TRACE(i);
        EXPECT_EQ(harness::ScreenPixel(x, h / 2 + 7), kBlack);
        EXPECT_EQ(harness::ScreenPixel(w / 2 + 7, y), kBlack);
        EXPECT_EQ(harness::ScreenPixel(x + 3, h / 2 + 7), face);
        EXPECT_EQ(harness::ScreenPixel(w / 2 + 7, y + 3), face);
    }
    EXPECT_EQ(harness::ScreenPixel(0, h / 2 + 7), kBlack);
    EXPECT_EQ(harness::ScreenPixel(w / 2 + 7, 0), kBlack);
}

TEST_F(CalibrationTest, TargetClearsThenGrowsRingsAtTheTopLeftOnly) {
    EXPECT_TRUE(WaitFor([&] { return ClearedAt(target(0)); }, 10000)) << "no cleared square";
    EXPECT_TRUE(WaitFor([&] { return RingsShownAt(target(0)); }, 10000));
    // The grid lines cross at the target centre, over the picture.
    EXPECT_EQ(harness::ScreenPixel(target(0).x, target(0).y), kBlack);
    EXPECT_FALSE(harness::Screenshot(window, ShotName("target")).empty());
    for (int other = 1; other < 4; ++other) EXPECT_TRUE(NoRingsFor(target(other), 300)) << other;
}

TEST_F(CalibrationTest, AcceptsTouchesWithinTwoPixelsOnlyAndEndsAfterTheFourth) {
    const Pt misses[] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {3, 3}, {-3, -3}, {2, 3}, {3, -2}};
    const Pt hits[] = {{2, 2}, {-2, -2}, {2, -2}, {-2, 2}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const Pt t = target(index);
        ASSERT_TRUE(WaitFor([&] { return RingsShownAt(t); }, 10000)) << "target not shown";
        for (Pt m : misses) Touch(Offset(t, m));
        ExpectTargetStill(index);
        if (index == 1) {
            EXPECT_FALSE(harness::Screenshot(window, ShotName("second_target")).empty());
        }

        Touch(Offset(t, hits[index]));
        if (index == 3) break;
        const Pt next = target(index + 1);
        EXPECT_TRUE(WaitFor([&] { return ClearedAt(next) || RingsShownAt(next); }, 10000));
        // The old target was wiped by the repaint: plain grid there again.
        EXPECT_TRUE(WaitFor([&] { return ProbesAre(t, DialogFace()); }, 10000));
        EXPECT_TRUE(NoRingsFor(t, 800));
    }
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(3000, &code)) << "still running after the fourth target";
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(CalibrationTest, ClicksAllOverTheScreenMoveNothing) {
    int clicks = 0;
    for (int y = 0; y < screen->height; y += 19) {
        for (int x = (y / 19) % 7; x < screen->width; x += 23) {
            bool nearTarget = false;
            for (const Pt& t : screen->targets)
                nearTarget = nearTarget || (std::abs(x - t.x) <= 4 && std::abs(y - t.y) <= 4);
            if (nearTarget) continue;
            ASSERT_TRUE(Click(Pt{x, y})) << x << "," << y << ", " << CursorText();
            ++clicks;
        }
    }
    // Coordinates no mouse on this screen produces, straight to the window.
    const LPARAM odd[] = {MAKELPARAM(0xFFFF, 0xFFFF), MAKELPARAM(0x8000, 0x8000),
                          MAKELPARAM(0x7FFF, 0x7FFF), MAKELPARAM(0xFFFE, 0x0000),
                          static_cast<LPARAM>(0xFFFFFFFF)};
    for (LPARAM l : odd) PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, l);
    // Timers the dialog does not own get default processing.
    for (WPARAM id : {0u, 1u, 818u, 820u, 0xFFFFFFFFu}) PostMessageA(window, WM_TIMER, id, 0);
    std::printf("%d clicks\n", clicks);
    ExpectTargetStill(0);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(CalibrationTest, EscapeOrEnterBeforeAnyTouchEndsIt) {
    // The new window has the keyboard once it is shown.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }, 10000));
    ASSERT_TRUE(PressKey(VK_ESCAPE));
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(3000, &code));
    EXPECT_EQ(code, 0u);

    ChildProcess again;
    ASSERT_TRUE(again.Start(dir.file("RudTscCb.exe"), dir.path()));
    HWND second = WaitForProcessDialog(again.pid(), 10000);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == second; }, 10000));
    ASSERT_TRUE(PressKey(VK_RETURN));
    ASSERT_TRUE(again.WaitExit(3000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(CalibrationTest, SecondCopyEndsWithOneAndLeavesTheFirstAlone) {
    ChildProcess second;
    ASSERT_TRUE(second.Start(dir.file("RudTscCb.exe"), dir.path()));
    DWORD code = 99;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(CountFullScreenDialogs(), 1);
    EXPECT_EQ(ProcessDialog(program.pid()), window);
    ExpectTargetStill(0);
}

TEST_F(CalibrationTest, AboutBoxFromSystemCommandsSixteenToThirtyOne) {
    for (WPARAM command : {16u, 31u}) {
        SCOPED_TRACE(command);
        PostMessageA(window, WM_SYSCOMMAND, command, 0);
        HWND about = harness::WaitForBoxWithOk("About RudTscCb", 5000);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(harness::WindowProcess(about), program.pid());
        std::vector<std::string> texts;
        bool hasIcon = false;
        for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[64] = {};
            GetWindowTextA(child, text, sizeof text);
            texts.push_back(text);
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                hasIcon = hasIcon || SendMessageA(child, STM_GETICON, 0, 0) != 0;
        }
        EXPECT_TRUE(hasIcon);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "RudTscCb Version 1.02"), texts.end());
        HWND ok = GetDlgItem(about, IDOK);
        ASSERT_NE(ok, nullptr);
        char okText[16] = {};
        GetWindowTextA(ok, okText, sizeof okText);
        EXPECT_STREQ(okText, "OK");
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
        EXPECT_TRUE(harness::WaitForNoWindow("About RudTscCb", 5000));
    }
    ExpectTargetStill(0);
}

// The resources the program is built with, read from the executable itself.
class CalibrationResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.CopyFromBin("RudTscCb.exe"));
        module = LoadLibraryExA(dir.file("RudTscCb.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    // The bytes of resource (type, id), empty when missing.
    std::vector<unsigned char> Bytes(const char* type, int id) const {
        HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), type);
        if (!r) return {};
        HGLOBAL g = LoadResource(module, r);
        const auto* p = static_cast<const unsigned char*>(LockResource(g));
        if (!p) return {};
        return std::vector<unsigned char>(p, p + SizeofResource(module, r));
    }
    harness::WorkDir dir;
    HMODULE module = nullptr;
};

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A 48 x 48, 8-bit bitmap resource as 0xRRGGBB pixels, top row first.
std::vector<COLORREF> Pixels48(const std::vector<unsigned char>& b) {
    if (b.size() < 40 || U32(b, 4) != 48 || U32(b, 8) != 48 || U16(b, 14) != 8) return {};
    const uint32_t colours = U32(b, 32) ? U32(b, 32) : 256;
    const size_t bits = U32(b, 0) + 4 * colours;
    if (b.size() < bits + 48 * 48) return {};
    std::vector<COLORREF> px(48 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const size_t q = U32(b, 0) + 4 * b[bits + (47 - y) * 48 + x];
            px[y * 48 + x] = (b[q + 2] << 16) | (b[q + 1] << 8) | b[q];
        }
    return px;
}

TEST_F(CalibrationResources, TargetPicturesAreCrosshairsWithGrowingRings) {
    int previousYellow = 0;
    for (int id = 129; id <= 135; ++id) {
        SCOPED_TRACE(id);
        const std::vector<COLORREF> px = Pixels48(Bytes(MAKEINTRESOURCEA(2) /*RT_BITMAP*/, id));
        ASSERT_EQ(px.size(), 48u * 48u) << "not a 48 x 48 8-bit bitmap";
        int yellow = 0, white = 0, offCross = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const COLORREF c = px[y * 48 + x];
                const bool cross = x == 24 || y == 24;
                if (cross) {
                    EXPECT_EQ(c, kBlack) << x << "," << y;
                    continue;
                }
                EXPECT_TRUE(c == kWhite || c == kBlack || c == kYellow) << std::hex << c;
                yellow += c == kYellow;
                white += c == kWhite;
                offCross += c == kBlack;
            }
        if (id == 134) {
            EXPECT_EQ(white, 47 * 47);  // the crosshair alone
        } else if (id == 135) {
            EXPECT_EQ(yellow, 0);
            EXPECT_GT(offCross, 0);  // the small ring
            EXPECT_EQ(px[0], kWhite);
        } else {
            EXPECT_GT(yellow, previousYellow);
            EXPECT_GT(offCross, 0);
            EXPECT_EQ(white == 0, id == 133) << "only the last picture fills the square";
            previousYellow = yellow;
        }
    }
}

TEST_F(CalibrationResources, ChimeIsStereoSixteenBitPcmOfAboutPointNineSeconds) {
    const std::vector<unsigned char> wav = Bytes("WAVE", 130);
    ASSERT_GE(wav.size(), 44u);
    ASSERT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(U16(wav, 20), 1);      // PCM
    EXPECT_EQ(U16(wav, 22), 2);      // stereo
    EXPECT_EQ(U32(wav, 24), 22050u);
    EXPECT_EQ(U16(wav, 34), 16);
    const double seconds = U32(wav, 40) / (22050.0 * 4);
    EXPECT_NEAR(seconds, 0.9, 0.05);
}

TEST_F(CalibrationResources, IconAboutStringAndVersion) {
    EXPECT_FALSE(Bytes(MAKEINTRESOURCEA(14) /*RT_GROUP_ICON*/, 128).empty());
    char text[64] = {};
    EXPECT_GT(LoadStringA(module, 101, text, sizeof text), 0);
    EXPECT_STREQ(text, "&About RudTscCb...");

    DWORD high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(dir.file("RudTscCb.exe"), high, low));
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(low, 0x00020000u);
}

TEST_F(CalibrationResources, DialogTemplateIsABorderlessSystemModalPopup) {
    const std::vector<unsigned char> t = Bytes(MAKEINTRESOURCEA(5) /*RT_DIALOG*/, 102);
    ASSERT_GE(t.size(), 26u);
    ASSERT_EQ(U16(t, 2), 0xFFFF) << "extended template";
    const uint32_t style = U32(t, 12);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & DS_SYSMODAL);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME));
    EXPECT_EQ(U16(t, 16), 1) << "one control";
    EXPECT_EQ(U16(t, 18), 0);   // x
    EXPECT_EQ(U16(t, 20), 0);   // y
    EXPECT_EQ(U16(t, 22), 320);
    EXPECT_EQ(U16(t, 24), 200);

    // Menu, class and title (each empty, an ordinal or a string), then the font.
    size_t at = 26;
    auto skipNameOrOrdinal = [&] {
        if (U16(t, at) == 0xFFFF) {
            at += 4;
            return;
        }
        while (at + 1 < t.size() && U16(t, at) != 0) at += 2;
        at += 2;
    };
    for (int field = 0; field < 3; ++field) skipNameOrOrdinal();
    ASSERT_TRUE(style & DS_SETFONT);
    ASSERT_LT(at + 6, t.size());
    EXPECT_EQ(U16(t, at), 8) << "point size";
    std::string face;
    for (at += 6; at + 1 < t.size() && U16(t, at) != 0; at += 2)
        face.push_back(static_cast<char>(U16(t, at)));
    EXPECT_EQ(face, "MS Sans Serif");
}

}  // namespace
