// The on-screen display window under Wine: its 28 pictures, the window
// around them (size, text lines, font, centring, never destroyed early), a
// screenshot of every kind it shows; the "Display Setting" dialog; and the
// user32 display answers the panel relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Harness.h"
#include "panel/controls/osd/OsdContent.h"
#include "panel/controls/osd/OsdController.h"
#include "panel/controls/osd/OsdDlg.h"
#include "panel/controls/osd/OsdPictures.h"
#include "panel/controls/display/DisplaySettingDlg.h"
#include "panel/controls/display/DisplaySettingForm.h"
#include "panel/controls/display/WinDisplaySystem.h"
#include "tests/unit/panel/controls/display/FakeControlsHost.h"
#include "tests/unit/panel/controls/display/FakeDisplaySystem.h"

using panel::WithSetFlag;

namespace {

// Screen coordinates, right and bottom exclusive. The rectangle starts zeroed, so a null or dead
// window reads as empty and fails the size checks instead of passing on stray values.
RECT WindowRect(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
}

// A control's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
    RECT r = WindowRect(child);
    // A RECT is two POINTs in a row, so a count of 2 moves both corners; the null source window
    // stands for the screen.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The primary monitor's desktop without the taskbar, which can be smaller than the full screen.
RECT WorkArea() {
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// Reads window titles and control text alike; anything past 255 characters is cut off.
std::string Text(HWND wnd) {
    char text[256] = {};
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

// The panel stand-in that owns the display: a plain top-level window.
class OwnerWindow {
public:
    // Each test builds its own owner window, but a class name can be registered just once per
    // process, hence the static flag. The class stays registered until the process ends.
    OwnerWindow() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "TavOsdTestOwner";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            RegisterClassA(&wc);
            registered = true;
        }
        // Created without WS_VISIBLE, so the owner starts hidden. The centring test depends on
        // this: its first Show must find no visible owner.
        wnd_ = CreateWindowA("TavOsdTestOwner", "Panel stand-in", WS_OVERLAPPEDWINDOW, 40, 30, 420,
                             300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    // Destroying an owner window also destroys the windows it owns, so the display has to be gone
    // before this runs; the fixture's TearDown sees to that.
    ~OwnerWindow() { DestroyWindow(wnd_); }
    HWND hwnd() const { return wnd_; }

private:
    HWND wnd_ = nullptr;
};

// Fixture with a real display window and real pictures, but faked host state and display modes, so
// no test here switches the real screen. A test sets fields in host.state, calls the controller
// and then looks at the window or at the switches recorded by the fake display.
class OsdWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures must be loaded before the window that shows them is created. A failed
        // assertion here skips the test body, yet TearDown still runs, so it has to cope with a
        // null osd.
        ASSERT_EQ(pictures.Load(), 28);
        osd = CreateOsd(owner.hwnd(), pictures);
        ASSERT_NE(osd, nullptr);
        // Every mode bit is on, so the stored mask rules out no resolution. Single values go into
        // the state through WithSetFlag, even a plain 0.
        host.state.displayModeMask = 0xFFFFFFFFu;
        host.state.colourQuality = WithSetFlag(0);
        // The controller gets a bare pointer while osd keeps ownership, so nothing may be shown
        // through the controller once TearDown has reset osd.
        controller.AttachWindow(osd.get());
        harness::PumpMessages(50);
    }
    // The window goes first because its picture control holds the very bitmap handles that the
    // picture set owns; freeing those first would leave the control with dead handles. The owner
    // window follows later, in its own destructor.
    void TearDown() override {
        osd.reset();
        pictures.Free();
    }
    HWND Item(int id) const { return GetDlgItem(osd->hwnd(), id); }

    // Compares what the screen shows of the picture control with the
    // bitmap, on a grid, outside the visible text lines. Returns the number
    // of differing samples.
    int PictureMismatches(int pictureId) {
        // A missing picture gives -1, which can't be mistaken for the 0 that callers expect for a
        // perfect match.
        HBITMAP bitmap = pictures.Get(pictureId);
        if (!bitmap) return -1;
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(mem, bitmap);
        RECT pic = WindowRect(Item(IDC_OSD_PICTURE));
        // Text rectangles are taken in screen coordinates, the same as the sample points below, so
        // the two can be compared directly.
        RECT texts[2];
        bool textShown[2];
        const int textIds[2] = {IDC_OSD_RESOLUTION, IDC_OSD_PERCENT};
        for (int i = 0; i < 2; ++i) {
            texts[i] = WindowRect(Item(textIds[i]));
            textShown[i] = IsWindowVisible(Item(textIds[i])) != FALSE;
        }
        int mismatches = 0;
        // Every third pixel both ways: 45 rows (0 to 132) by 38 columns (0 to 111), at most 1710
        // samples. That is dense enough to tell pictures apart without thousands of slow GetPixel
        // calls.
        for (int y = 0; y < 133; y += 3)
            for (int x = 0; x < 113; x += 3) {
                POINT p{pic.left + x, pic.top + y};
                bool covered = false;
                // A visible text line is drawn over the picture, so the screen rightly differs
                // from the bitmap there. Hidden lines mask nothing, and the picture must match
                // beneath them.
                for (int i = 0; i < 2; ++i)
                    if (textShown[i] && PtInRect(&texts[i], p)) covered = true;
                if (covered) continue;
                // This reads the real screen, so the window has to be painted and uncovered by
                // then; callers pump messages first.
                if (GetPixel(mem, x, y) != GetPixel(screen, p.x, p.y)) ++mismatches;
            }
        // The bitmap has to leave the memory DC before the DC is deleted, and a bitmap can be
        // selected into just one DC at a time, so a later call needs it released as well.
        SelectObject(mem, old);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        return mismatches;
    }

    // The order of these members matters: modes is built from host and display, and controller
    // from host and modes, so each must be declared after what it uses. Destruction runs the other
    // way, which leaves the owner window until last.
    OwnerWindow owner;
    COsdPictures pictures;
    std::unique_ptr<COsdDlg> osd;
    paneltest::FakeControlsHost host;
    paneltest::FakeDisplaySystem display;
    panel::DisplayModes modes{host, display};
    panel::OsdController controller{host, modes};
};

TEST_F(OsdWindowTest, AllPicturesAre113By133) {
    for (int id : panel::kOsdPictureIds) {
        BITMAP bm{};
        ASSERT_NE(pictures.Get(id), nullptr) << id;
        ASSERT_EQ(GetObjectA(pictures.Get(id), sizeof bm, &bm), static_cast<int>(sizeof bm)) << id;
        EXPECT_EQ(bm.bmWidth, 113) << id;
        EXPECT_EQ(bm.bmHeight, 133) << id;
    }
    // 165 lies between picture numbers in use, such as 164 and 169, but has no picture itself; an
    // unknown number gives null.
    EXPECT_EQ(pictures.Get(165), nullptr);
    // A second load keeps the same bitmaps.
    HBITMAP first = pictures.Get(139);
    // Loading again must not replace the bitmaps, since a picture control may still be showing one
    // of the old handles.
    EXPECT_EQ(pictures.Load(), 28);
    EXPECT_EQ(pictures.Get(139), first);
}

TEST_F(OsdWindowTest, StartsHiddenCaptionlessOnTopAroundThePicture) {
    HWND wnd = osd->hwnd();
    EXPECT_FALSE(IsWindowVisible(wnd));
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), owner.hwnd());
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so comparing with 0 rules out a thin
    // border and a dialog frame as well as a title bar.
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_NE(GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    const RECT pic = WindowRect(Item(IDC_OSD_PICTURE));
    EXPECT_EQ(pic.right - pic.left, 113);
    EXPECT_EQ(pic.bottom - pic.top, 133);
    const RECT r = WindowRect(wnd);
    // The picture plus 3 pixels on each side: 113 + 6 = 119 wide and 133 + 6 = 139 high.
    EXPECT_EQ(r.right - r.left, 119);
    EXPECT_EQ(r.bottom - r.top, 139);
}

TEST_F(OsdWindowTest, TextLinesUseBoldArial18WhereTheLayoutPutsThem) {
    for (int id : {IDC_OSD_RESOLUTION, IDC_OSD_PERCENT}) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(Item(id), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << id;
        LOGFONTA lf{};
        GetObjectA(font, sizeof lf, &lf);
        // A positive lfHeight is the height of the whole character cell; -18 would ask for larger
        // letters. It equals the 18 pixel height of the text lines checked below.
        EXPECT_EQ(lf.lfHeight, 18) << id;
        EXPECT_EQ(lf.lfWeight, 700) << id;
        EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET) << id;
        EXPECT_STREQ(lf.lfFaceName, "Arial") << id;
    }
    const RECT res = ChildRect(Item(IDC_OSD_RESOLUTION));
    const int resWidth = res.right - res.left;
    EXPECT_EQ(res.top, 25);
    EXPECT_EQ(res.bottom - res.top, 18);
    EXPECT_EQ(res.left, (119 - resWidth) / 2);
    EXPECT_GT(resWidth, 80);  // room for "1920x1200"
    EXPECT_LE(resWidth, 113);

    const RECT pct = ChildRect(Item(IDC_OSD_PERCENT));
    const int pctWidth = pct.right - pct.left;
    EXPECT_EQ(pct.top, 101);
    EXPECT_EQ(pct.bottom - pct.top, 18);
    EXPECT_EQ(pct.left, (119 - pctWidth) / 2);
    EXPECT_EQ(Text(Item(IDC_OSD_RESOLUTION)), "1920x1200");
    EXPECT_EQ(Text(Item(IDC_OSD_PERCENT)), "100%");
}

TEST_F(OsdWindowTest, ShowingCentresInTheWorkAreaOrOverTheVisibleOwner) {
    // The owner is still hidden here, so the display has to fall back to the work area.
    osd->Show();
    harness::PumpMessages(50);
    ASSERT_TRUE(IsWindowVisible(osd->hwnd()));
    RECT r = WindowRect(osd->hwnd());
    const RECT work = WorkArea();
    // left + right is twice the centre, which avoids halving. A difference of 1 is half a pixel
    // and can't be avoided when an odd width meets an even one: 119 pixels centred in 0 to 1024
    // start at 452, and 452 + 571 = 1023.
    EXPECT_LE(std::abs((r.left + r.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (work.top + work.bottom)), 1);
    // Hidden before the second half so that the next Show is a fresh one and has to work out the
    // position again.
    osd->Hide();

    ShowWindow(owner.hwnd(), SW_SHOWNOACTIVATE);
    harness::PumpMessages(50);
    osd->Show();
    harness::PumpMessages(50);
    r = WindowRect(osd->hwnd());
    const RECT o = WindowRect(owner.hwnd());
    EXPECT_LE(std::abs((r.left + r.right) - (o.left + o.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (o.top + o.bottom)), 1);
    harness::Screenshot(osd->hwnd(), "osd_over_panel");
}

TEST_F(OsdWindowTest, CloseRequestsOnlyHideTheDisplay) {
    osd->Show();
    harness::PumpMessages(50);
    for (UINT message : {static_cast<UINT>(WM_CLOSE)}) {
        SendMessageA(osd->hwnd(), message, 0, 0);
        harness::PumpMessages(50);
        EXPECT_TRUE(IsWindow(osd->hwnd()));
        EXPECT_FALSE(IsWindowVisible(osd->hwnd()));
        // Shown again so that the next request also starts from a visible window; otherwise its
        // hidden check would pass without proving anything.
        osd->Show();
    }
    // Enter and Esc reach a dialog as these two commands.
    for (WPARAM command : {static_cast<WPARAM>(IDOK), static_cast<WPARAM>(IDCANCEL)}) {
        SendMessageA(osd->hwnd(), WM_COMMAND, command, 0);
        harness::PumpMessages(50);
        EXPECT_TRUE(IsWindow(osd->hwnd())) << command;
        EXPECT_FALSE(IsWindowVisible(osd->hwnd())) << command;
        osd->Show();
    }
}

// Every kind in each of its states: the picture on the screen is the one
// chosen, the text lines are up only where they belong, and a screenshot
// of each lands in the screenshot folder.
TEST_F(OsdWindowTest, EachKindShowsItsPicture) {
    // The member pointer lets one loop set a different state field for each row. The resolution
    // row needs no field of its own and names muted just to fill the slot. Brightness pictures run
    // from 147 in steps of ten percent, so 50 percent is 147 + 5 = 152.
    struct Case {
        const char* name;
        panel::OsdKind kind;
        uint32_t panel::HardwareState::*field;
        uint32_t value;
        int picture;
    } cases[] = {
        {"lan_on", panel::OsdLan, &panel::HardwareState::lanPower, 1, 139},
        {"lan_off", panel::OsdLan, &panel::HardwareState::lanPower, 0, 140},
        {"bluetooth_on", panel::OsdBluetooth, &panel::HardwareState::bluetoothPower, 1, 141},
        {"bluetooth_off", panel::OsdBluetooth, &panel::HardwareState::bluetoothPower, 0, 142},
        {"camera_on", panel::OsdCamera, &panel::HardwareState::cameraPower, 1, 143},
        {"camera_off", panel::OsdCamera, &panel::HardwareState::cameraPower, 0, 144},
        {"wan_on", panel::OsdWan, &panel::HardwareState::wanPower, 1, 145},
        {"wan_off", panel::OsdWan, &panel::HardwareState::wanPower, 0, 146},
        {"volume", panel::OsdVolume, &panel::HardwareState::muted, 0, 161},
        {"volume_muted", panel::OsdVolume, &panel::HardwareState::muted, 1, 162},
        {"speed_power_saving", panel::OsdSpeedMode, &panel::HardwareState::speedMode, 1, 163},
        {"speed_auto", panel::OsdSpeedMode, &panel::HardwareState::speedMode, 0, 164},
        {"lan_normal", panel::OsdLanPowerMode, &panel::HardwareState::lanPowerMode, 1, 170},
        {"lan_power_save", panel::OsdLanPowerMode, &panel::HardwareState::lanPowerMode, 0, 169},
        {"brightness_0", panel::OsdBrightness, &panel::HardwareState::brightnessLevel, 6, 147},
        {"brightness_10", panel::OsdBrightness, &panel::HardwareState::brightnessLevel, 7, 148},
        {"brightness_50", panel::OsdBrightness, &panel::HardwareState::brightnessLevel, 43, 152},
        {"brightness_100", panel::OsdBrightness, &panel::HardwareState::brightnessLevel, 156, 157},
        {"resolution", panel::OsdResolution, &panel::HardwareState::muted, 0, 158},
    };
    // Set once before the loop and without WithSetFlag, unlike the fields in the table; the last
    // check of the test expects it back as "65%".
    host.state.volumePercent = 65;
    for (const Case& c : cases) {
        // State carries over from row to row, so a new row must set the field its picture depends
        // on and not count on a fresh state.
        host.state.*(c.field) = WithSetFlag(c.value);
        controller.ShowOsd(true, c.kind);
        harness::PumpMessages(150);
        ASSERT_TRUE(IsWindowVisible(osd->hwnd())) << c.name;
        // Comparing handles shows that the right picture was chosen; the pixel comparison after it
        // shows that it really reached the screen.
        const HBITMAP shown = reinterpret_cast<HBITMAP>(
            SendMessageA(Item(IDC_OSD_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0));
        EXPECT_EQ(shown, pictures.Get(c.picture)) << c.name;
        EXPECT_EQ(PictureMismatches(c.picture), 0) << c.name;
        EXPECT_EQ(IsWindowVisible(Item(IDC_OSD_RESOLUTION)) != FALSE,
                  c.kind == panel::OsdResolution)
            << c.name;
        // The percentage belongs to the volume kind as a whole, so it stays up when muted too.
        EXPECT_EQ(IsWindowVisible(Item(IDC_OSD_PERCENT)) != FALSE,
                  c.kind == panel::OsdVolume)
            << c.name;
        EXPECT_FALSE(harness::Screenshot(osd->hwnd(), std::string("osd_") + c.name).empty());
    }
    EXPECT_EQ(Text(Item(IDC_OSD_PERCENT)), "65%");
}

TEST_F(OsdWindowTest, ResolutionPickerWritesTheModeOverThePicture) {
    display.screen = {1024, 600};
    controller.ShowOsd(true, panel::OsdResolution);
    // Called again while the display is still up from the first call; after the pair the picker
    // has to stand on 640x480.
    controller.ShowOsd(true, panel::OsdResolution);
    harness::PumpMessages(150);
    HWND text = Item(IDC_OSD_RESOLUTION);
    EXPECT_EQ(Text(text), "640x480");
    // The text is drawn: some pixels of its line are dark.
    const RECT r = WindowRect(text);
    // A correct window text doesn't prove that anything was drawn, so dark pixels are counted on
    // the screen itself. A red value below 80 counts as dark, and more than 20 are needed so that
    // a few stray ones don't pass for text.
    int dark = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (GetRValue(harness::ScreenPixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 20);
    harness::Screenshot(osd->hwnd(), "osd_resolution_640x480");
    // The test calls the timer handler directly instead of waiting. Afterwards the display must be
    // hidden and exactly one switch recorded, to the mode that was on show.
    controller.OnHideTimer();
    harness::PumpMessages(50);
    EXPECT_FALSE(IsWindowVisible(osd->hwnd()));
    ASSERT_EQ(display.switches.size(), 1u);
    EXPECT_EQ(display.switches[0].width, 640);
}

// The modeless way into dialog 166, to look at it.
class DisplaySettingTest : public ::testing::Test {
protected:
    // Returns null on failure because gtest's ASSERT macros work only in functions returning void;
    // the caller asserts instead. The dialog object stays with the caller and must outlive the
    // window.
    HWND Open(CDisplaySettingDlg& dlg) {
        if (!dlg.Create(nullptr)) return nullptr;
        ShowWindow(dlg.hwnd(), SW_SHOWNOACTIVATE);
        harness::PumpMessages(100);
        return dlg.hwnd();
    }
};

TEST_F(DisplaySettingTest, ShowsTheTableAndTheStoredChoice) {
    // The boxes stand for the low 18 bits. Here these are 5, so boxes 0 and 2 are checked; bits 18
    // to 30 are set too but have no box and must not disturb anything.
    CDisplaySettingDlg dlg(panel::DisplaySettingChoice{0x7FFC0005u, 1});
    HWND wnd = Open(dlg);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Text(wnd), "Display Setting");
    for (int i = 0; i < panel::kResolutionCount; ++i) {
        HWND box = GetDlgItem(wnd, IDC_MODE_FIRST + i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(Text(box), panel::ModeCheckLabel(i)) << i;
        EXPECT_EQ(IsDlgButtonChecked(wnd, IDC_MODE_FIRST + i) == BST_CHECKED,
                  i == 0 || i == 2)
            << i;
    }
    // Two columns of nine, 13 dialog units apart.
    const RECT a = ChildRect(GetDlgItem(wnd, 1069)), b = ChildRect(GetDlgItem(wnd, 1070));
    const RECT c = ChildRect(GetDlgItem(wnd, 1078));
    // MapDialogRect turns dialog units into pixels for this dialog's own font, so units.bottom
    // becomes the pixel height of 13 units. Rounding can shift a box by one pixel, hence the
    // tolerance.
    RECT units{0, 0, 4, 13};
    MapDialogRect(wnd, &units);
    EXPECT_LE(std::abs(b.top - a.top - units.bottom), 1);
    EXPECT_EQ(c.top, a.top);
    EXPECT_GT(c.left, a.right - 1);

    HWND combo = GetDlgItem(wnd, IDC_COLOR_QUALITY);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    char item[64] = {};
    for (int i = 0; i < 3; ++i) {
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_STREQ(item, panel::kColourQualityNames[i]);
    }
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    harness::Screenshot(wnd, "display_setting");
    SendMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DisplaySettingTest, OkReturnsTheCheckedBoxesAndTheSelectedQuality) {
    // Colour 7 is outside the three entries of the list, so the dialog has to fall back to the
    // first one.
    CDisplaySettingDlg dlg(panel::DisplaySettingChoice{0x3FFFF, 7});
    HWND wnd = Open(dlg);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(wnd, IDC_COLOR_QUALITY, CB_GETCURSEL, 0, 0), 0);
    // BM_CLICK acts like a real mouse click, so the box toggles and its parent is notified, which
    // setting the check state directly would not do.
    SendDlgItemMessageA(wnd, 1069, BM_CLICK, 0, 0);  // 640 x 480 off
    SendDlgItemMessageA(wnd, 1086, BM_CLICK, 0, 0);  // 2048 x 1536 off
    SendDlgItemMessageA(wnd, IDC_COLOR_QUALITY, CB_SETCURSEL, 2, 0);
    SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    harness::PumpMessages(50);
    EXPECT_FALSE(IsWindow(wnd));
    // The choice is read from the object after its window is gone. Clearing bits 0 and 17 of
    // 0x3FFFF leaves 0x1FFFE.
    EXPECT_EQ(dlg.choice().mask, 0x3FFFFu & ~1u & ~(1u << 17));
    EXPECT_EQ(dlg.choice().colour, 2u);
}

// The modal run from button 1019: a timer presses the keys the user would.
void CALLBACK UncheckFirstAndPressOk(HWND, UINT, UINT_PTR id, DWORD) {
    // Windows timers repeat, so this one is stopped first or it would fire again during a later
    // dialog. It belongs to no window, so the id passed in is the only handle to it.
    KillTimer(nullptr, id);
    // The test is still blocked in the modal call and has no handle to the dialog, so the
    // callback, run from the message loop, finds it by title.
    HWND dlg = FindWindowA(nullptr, "Display Setting");
    if (!dlg) return;
    SendDlgItemMessageA(dlg, 1069, BM_CLICK, 0, 0);
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
}
void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND dlg = FindWindowA(nullptr, "Display Setting");
    if (!dlg) return;
    // A box is changed before cancelling so that there is something to discard; without it, an
    // unchanged state would prove nothing.
    SendDlgItemMessageA(dlg, 1069, BM_CLICK, 0, 0);
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DisplaySettingTest, ButtonRunsTheDialogAndStoresOnlyAfterOk) {
    OwnerWindow panelWindow;
    paneltest::FakeControlsHost host;
    paneltest::FakeDisplaySystem display;
    host.state.displayModeMask = 0xFFFFFFFFu;
    host.state.colourQuality = WithSetFlag(0);
    panel::DisplayModes modes(host, display);

    // The timer has to be set before the button handler is called, because that call does not
    // return until the dialog closes.
    SetTimer(nullptr, 0, 300, PressCancel);
    OnDisplaySettingButton(panelWindow.hwnd(), modes);
    EXPECT_EQ(host.state.displayModeMask, 0xFFFFFFFFu);
    EXPECT_EQ(host.saves, 0);

    SetTimer(nullptr, 0, 300, UncheckFirstAndPressOk);
    OnDisplaySettingButton(panelWindow.hwnd(), modes);
    // The mask is rebuilt from the 18 boxes: 0x3FFFF without the first is 0x3FFFE. Apart from what
    // WithSetFlag adds, the higher bits of the old mask are not kept.
    EXPECT_EQ(host.state.displayModeMask, WithSetFlag(0x3FFFEu));
    EXPECT_EQ(host.saves, 1);
    // Changing which modes are offered must not itself switch the display.
    EXPECT_TRUE(display.switches.empty());
}

TEST(DisplaySystem, AnswersForThePrimaryDisplay) {
    WinDisplaySystem system;
    // Starts outside the valid 0 to 3, so a query that reports success without writing an answer
    // is caught.
    int orientation = -1;
    ASSERT_TRUE(system.QueryOrientation(orientation));
    EXPECT_GE(orientation, 0);
    EXPECT_LE(orientation, 3);
    const panel::ScreenMode screen = system.ScreenSize();
    EXPECT_EQ(screen.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(system.TestMode(screen.width, screen.height), DISP_CHANGE_SUCCESSFUL);

    // With the real answers, the mode in use is the current list entry
    // whenever the table holds it.
    paneltest::FakeControlsHost host;
    // With every bit set, the stored mask can't be the reason why the mode in use is absent from
    // the list.
    host.state.displayModeMask = 0xFFFFFFFFu;
    panel::DisplayModes modes(host, system);
    modes.BuildModeList();
    // A rotated screen counts as well: 768x1024 matches a 1024x768 entry. A screen size the table
    // lacks is no failure, as the test has to run on whatever desktop it gets; the printed line
    // then shows what was found.
    bool inTable = false;
    for (const panel::ScreenMode& m : panel::kResolutionTable)
        if (m == screen || (m.height == screen.width && m.width == screen.height)) inTable = true;
    std::printf("screen %dx%d, %d modes usable\n", screen.width, screen.height,
                modes.modeList().count);
    if (inTable) {
        ASSERT_NE(modes.modeList().Current(), nullptr);
        EXPECT_EQ(*modes.modeList().Current(), screen);
    }
}

}  // namespace
