// TavCam under Wine beside the stand-in panel window, with the stand-in
// camera: the start rules, the dialog and its frame, the capture requests,
// snapshot and save, the self-timer, the flash window, the keys, the
// source dialog, the hand-over to the video program and the ways it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "CameraSupport.h"
#include "Harness.h"
#include "PanelStandIn.h"
#include "tools/win/camera_standin/StandInFiles.h"

using namespace camera_test;
using harness::WindowRect;
using harness::WindowText;
using Lines = std::vector<std::string>;

namespace {

constexpr UINT kPanelCommand = 0x408;

bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

TEST(TavCamStart, RefusesWithoutAPanelWindow) {
    ASSERT_EQ(FindWindowA(nullptr, "TavWin"), nullptr);
    harness::WorkDir dir;
    ASSERT_TRUE(AddCamera(dir));
    Camera camera(dir.path());
    EXPECT_EQ(camera.RunToExit(), 1);
    EXPECT_EQ(harness::CountWindows("TavCam"), 0);
    EXPECT_TRUE(CameraLog(dir.path()).empty()) << "the camera was not even looked at";
}

// No camera: the platform's own capture library (Wine has no camera), or a
// driver that refuses to connect. Told once, and the dialog never shows.
TEST(TavCamStart, WithoutACameraSaysSoAndEndsWithCode1) {
    const struct {
        const char* what;
        bool standIn;
        const char* settings;
        Lines requests;
    } cases[] = {
        {"no camera library of ours", false, "", {}},
        {"a driver that does not connect", true, "connect 0\n", {"create", "connect 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness::WorkDir dir;
        ASSERT_TRUE(AddCamera(dir, c.standIn));
        ASSERT_TRUE(WriteCameraSettings(dir.path(), c.settings));
        harness::PanelStandIn panel;
        ASSERT_TRUE(panel.Start(dir));
        Camera camera(dir.path());
        ASSERT_TRUE(camera.process().Start(dir.file("TavCam.exe"), dir.path()));
        HWND box = WaitForDialogOf(camera.process().pid(), "TavCam", 10000);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(FindChild(box, [](HWND w) { return WindowText(w) == "Camera is not connected!"; }), nullptr);
        EXPECT_FALSE(FindMainDialog(camera.process().pid())) << "the dialog never shows";
        if (c.standIn) harness::Screenshot(box, "TavCam_not_connected");
        PressButton(box, IDOK);
        EXPECT_EQ(camera.WaitExit(), 1u);
        EXPECT_EQ(CameraLog(dir.path()), c.requests);
    }
}

TEST(TavCamStart, VersionResourceIs1080) {
    harness::WorkDir dir;
    ASSERT_TRUE(AddCamera(dir));
    DWORD high = 0, low = 0;
    ASSERT_TRUE(harness::FileVersion(dir.file("TavCam.exe"), high, low));
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(low, 0x00080000u);
}

// A running TavCam beside the stand-in panel.
class TavCam : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AddCamera(dir));
        if (!settings.empty()) {
            ASSERT_TRUE(WriteCameraSettings(dir.path(), settings));
        }
        ASSERT_TRUE(panel.Start(dir));
        ASSERT_TRUE(camera.Start());
        ASSERT_TRUE(camera.WaitForLog("preview 1"));
        harness::PumpMessages(200);
    }
    void TearDown() override {
        if (camera.process().Running()) {
            if (camera.wnd() && IsWindow(camera.wnd())) PostMessageA(camera.wnd(), WM_CLOSE, 0, 0);
            EXPECT_NE(camera.WaitExit(5000), ~0u);
        }
    }
    // Lines of the camera log after the first `skip`.
    Lines LogFrom(size_t skip) const {
        const Lines all = camera.Log();
        return skip < all.size() ? Lines(all.begin() + static_cast<long>(skip), all.end()) : Lines{};
    }
    // The 0x408 requests the panel got: their lParam.
    std::vector<uint32_t> PanelRequests() const {
        std::vector<uint32_t> out;
        for (const auto& e : panel.Log())
            if (e.message == kPanelCommand) out.push_back(e.lParam);
        return out;
    }

    std::string settings;
    harness::WorkDir dir;
    harness::PanelStandIn panel;
    Camera camera{dir.path()};
};

TEST_F(TavCam, ConnectsAndStartsThePreviewAt30FramesPerSecond) {
    EXPECT_EQ(camera.Log(),
              (Lines{"create", "connect 1", "caps", "rate 33", "scale 0", "preview 1", "getformat", "getformat"}));
    EXPECT_EQ(harness::CountWindows("TavCam"), 1);
    char cls[64] = {};
    HWND capture = GetWindow(camera.frame(), GW_CHILD);
    while (capture && GetDlgCtrlID(capture) == kFrameBackground) capture = GetWindow(capture, GW_HWNDNEXT);
    ASSERT_NE(capture, nullptr) << "the capture window is a child of the frame";
    GetWindowTextA(capture, cls, sizeof cls);
    EXPECT_STREQ(cls, "TavCamCapWnd");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(camera.frame(), kFrameBackground)));
    EXPECT_FALSE(IsWindowVisible(camera.flash()));
}

TEST_F(TavCam, DialogListsAndControlsInPreview) {
    Lines numbers;
    for (int n = 1; n <= 30; ++n) numbers.push_back(std::to_string(n));
    EXPECT_EQ(camera.ListEntries(kRateList), numbers);
    EXPECT_EQ(camera.Selection(kRateList), 29);
    EXPECT_EQ(camera.ListEntries(kTimerList), numbers);
    EXPECT_EQ(camera.Selection(kTimerList), 4);
    EXPECT_EQ(camera.ListEntries(kSizeList),
              (Lines{"160x120", "176x144", "320x240", "352x288", "640x480", "1280x1024"}));
    EXPECT_EQ(camera.Selection(kSizeList), 2) << "the driver's 320x240";

    const struct {
        int id;
        bool enabled;
    } states[] = {{kSource, true},     {kSizeList, true},    {kRateList, true},   {kPreview, false},
                  {kSnapshot, true},   {kSave, false},       {kStart, true},      {kStop, false},
                  {kCaptureAudio, true}, {kTimerButton, true}, {kFlash, true},    {kTimerList, true},
                  {kExit, true}};
    for (const auto& s : states) EXPECT_EQ(camera.Enabled(s.id), s.enabled) << s.id;
    EXPECT_FALSE(camera.Checked(kTimerButton));
    EXPECT_FALSE(camera.Checked(kFlash));
    for (int id : {kTimerButton, kFlash, kSave})
        EXPECT_NE(SendMessageA(camera.Item(id), BM_GETIMAGE, IMAGE_ICON, 0), 0) << id << " shows an icon";
    EXPECT_EQ(WindowText(camera.wnd()), "TavCam");
}

TEST_F(TavCam, FrameGluedToTheRightEdgeAndBothCentred) {
    const RECT main = WindowRect(camera.wnd());
    const RECT frame = WindowRect(camera.frame());
    EXPECT_EQ(frame.left, main.right);
    EXPECT_EQ(frame.top, main.top);
    EXPECT_EQ(frame.right - frame.left, 320);
    EXPECT_EQ(frame.bottom - frame.top, 240);
    const int total = (main.right - main.left) + 320;
    const int tall = std::max<int>(main.bottom - main.top, 240);
    EXPECT_EQ(main.left, (GetSystemMetrics(SM_CXSCREEN) - total) / 2);
    EXPECT_EQ(main.top, (GetSystemMetrics(SM_CYSCREEN) - tall) / 2);
    EXPECT_FALSE(GetWindowLongA(camera.frame(), GWL_STYLE) & WS_CAPTION);

    // Moving the dialog drags the frame along.
    SetWindowPos(camera.wnd(), nullptr, 40, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(harness::WaitFor(
        [&] {
            const RECT f = WindowRect(camera.frame());
            return f.left == WindowRect(camera.wnd()).right && f.top == 20 && f.right - f.left == 320;
        },
        3000));
}

TEST_F(TavCam, RateChoicesSendMillisecondsPerFrame) {
    const struct {
        int index;
        const char* sent;
    } cases[] = {{24, "rate 40"}, {14, "rate 66"}, {6, "rate 142"}, {0, "rate 1000"}, {29, "rate 33"}};
    for (const auto& c : cases) {
        const size_t before = camera.Log().size();
        camera.Choose(kRateList, c.index);
        ASSERT_TRUE(camera.WaitForLog(c.sent, 3000, c.index == 29 ? 2 : 1)) << c.sent;
        EXPECT_EQ(LogFrom(before), Lines{c.sent});
    }
}

TEST_F(TavCam, SizeChoiceChangesTheFormatAndTheFrame) {
    const size_t before = camera.Log().size();
    camera.Choose(kSizeList, 4);
    ASSERT_TRUE(camera.WaitForLog("setformat"));
    ASSERT_TRUE(harness::WaitFor(
        [&] { return WindowRect(camera.frame()).right - WindowRect(camera.frame()).left == 640; }, 10000));
    EXPECT_EQ(LogFrom(before), (Lines{"getformat", "setformat 640x480 921600 1", "getformat"}));
    const RECT frame = WindowRect(camera.frame());
    EXPECT_EQ(frame.bottom - frame.top, 480);
    EXPECT_EQ(frame.left, WindowRect(camera.wnd()).right);
    EXPECT_EQ(frame.top, WindowRect(camera.wnd()).top);
    EXPECT_TRUE(camera.Enabled(kSnapshot)) << "the mode stays";
}

class TavCamUnlistedFormat : public TavCam {
protected:
    TavCamUnlistedFormat() { settings = "format 1024 768\n"; }
};

TEST_F(TavCamUnlistedFormat, LeavesTheSizeListEmptyAndStillChanges) {
    EXPECT_EQ(camera.Selection(kSizeList), -1);
    EXPECT_EQ(WindowRect(camera.frame()).right - WindowRect(camera.frame()).left, 1024);
    EXPECT_EQ(WindowRect(camera.wnd()).left, 0) << "dialog and frame are wider than the screen";
    EXPECT_EQ(WindowRect(camera.wnd()).top, 0) << "and taller";
    camera.Choose(kSizeList, 0);
    ASSERT_TRUE(camera.WaitForLog("setformat 160x120 57600 1"));
    EXPECT_TRUE(harness::WaitFor(
        [&] { return WindowRect(camera.frame()).bottom - WindowRect(camera.frame()).top == 120; }, 10000));
}

TEST_F(TavCam, SnapshotFreezesAFrameAndSaveWritesItAsABitmap) {
    harness::Screenshot(GetDesktopWindow(), "TavCam_preview");
    camera.Click(kSnapshot);
    ASSERT_TRUE(camera.WaitForLog("grab "));
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Enabled(kPreview); }, 10000));
    for (int id : {kSource, kSizeList, kRateList, kSnapshot, kStart, kStop})
        EXPECT_FALSE(camera.Enabled(id)) << id;
    EXPECT_TRUE(camera.Enabled(kSave));
    harness::PumpMessages(300);
    harness::Screenshot(GetDesktopWindow(), "TavCam_still");

    // The frozen picture on the screen carries the grabbed frame's number.
    const long grabbed = camera.LastGrab();
    ASSERT_GE(grabbed, 0);
    const POINT origin = ClientOrigin(camera.frame());
    EXPECT_EQ(FrameNumber(320, [&](int x, int y) { return harness::ScreenPixel(origin.x + x, origin.y + y); }),
              grabbed);

    // Save As: a fourteen-digit name is proposed; a folder of our own is
    // chosen, and the creation of a new file is confirmed.
    CreateDirectoryA(dir.file("pictures").c_str(), nullptr);
    camera.Click(kSave);
    HWND saveAs = WaitForDialogOf(camera.process().pid(), "Save As", 10000);
    ASSERT_NE(saveAs, nullptr);
    HWND nameBox = FindChild(saveAs, [](HWND c) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        const std::string text = WindowText(c);
        return _stricmp(cls, "Edit") == 0 && text.size() == 14 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    });
    ASSERT_NE(nameBox, nullptr) << "a fourteen-digit default name";
    const std::string proposed = WindowText(nameBox);
    EXPECT_EQ(proposed.substr(0, 2), "20");
    const std::string target = dir.file("pictures\\snapshot");
    SendMessageA(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    PressButton(saveAs, IDOK);
    // The create prompt: a further box of the same process with a Yes button.
    HWND prompt = nullptr;
    harness::WaitFor(
        [&] {
            prompt = nullptr;
            HWND candidate = WaitForDialogOf(camera.process().pid(), nullptr, 100);
            if (candidate && candidate != saveAs && GetDlgItem(candidate, IDYES)) prompt = candidate;
            return prompt != nullptr || CountLog(dir.path(), "save") > 0;
        },
        10000);
    if (prompt)
        PressButton(prompt, IDYES);
    ASSERT_TRUE(camera.WaitForLog("save ", 10000));
    const std::string saved = dir.file("pictures\\snapshot.bmp");
    // The preview comes back right after the save, in the same click.
    harness::WaitFor([&] { return camera.Log().back() == "preview 1"; }, 5000);
    EXPECT_EQ(camera.Log().back(), "preview 1") << "back to the live picture";
    EXPECT_NE(std::find(camera.Log().begin(), camera.Log().end(), "save " + std::to_string(grabbed) + " " + saved),
              camera.Log().end());

    const Bitmap bmp = ReadBitmap(saved);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, 320);
    EXPECT_EQ(bmp.height, 240);
    EXPECT_EQ(FrameNumber(bmp.width, [&](int x, int y) { return bmp.Pixel(x, y); }), grabbed);
    EXPECT_TRUE(harness::WaitFor([&] { return camera.Enabled(kSnapshot) && !camera.Enabled(kSave); }, 10000));

    // The current folder is still the program's own: the stand-in's log
    // keeps growing here, not in the folder the file went to.
    camera.Click(kSnapshot);
    EXPECT_TRUE(camera.WaitForLog("grab ", 5000, 2));
    const std::string strayLog = dir.file(std::string("pictures\\") + camstandin::kLogFile);
    EXPECT_EQ(GetFileAttributesA(strayLog.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TavCam, CancelledSaveKeepsTheStill) {
    camera.Click(kSnapshot);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Enabled(kSave); }, 10000));
    camera.Click(kSave);
    HWND saveAs = WaitForDialogOf(camera.process().pid(), "Save As", 10000);
    ASSERT_NE(saveAs, nullptr);
    PressButton(saveAs, IDCANCEL);
    ASSERT_TRUE(harness::WaitForNoWindow("Save As", 5000));
    harness::PumpMessages(300);
    EXPECT_EQ(camera.CountLog("save"), 0);
    EXPECT_TRUE(camera.Enabled(kSave));
    EXPECT_TRUE(camera.Enabled(kPreview));
    camera.Click(kPreview);
    EXPECT_TRUE(camera.WaitForLog("preview 1", 3000, 2));
}

std::string FileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[256];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
        std::fclose(f);
    }
    return text;
}

bool WriteFileText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// A place the still cannot be written to: the user is told which file, the
// still stays with Save enabled and a file that was there keeps what it
// held; a save to a good place then works.
TEST_F(TavCam, AFailedSaveIsReportedAndTheStillKeptUntilASaveWorks) {
    camera.Click(kSnapshot);
    ASSERT_TRUE(camera.WaitForLog("grab ", 10000));
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Enabled(kSave); }, 10000));
    const long grabbed = camera.LastGrab();
    ASSERT_GE(grabbed, 0);

    // (A read-only file cannot stand for a place that fails here: Wine
    // running as root writes it all the same.)
    const std::string earlier = "an earlier picture";
    const std::string held = dir.file("held.bmp");
    ASSERT_TRUE(WriteFileText(held, earlier));
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string refused = dir.file("refused.bmp");

    const struct {
        const char* what;
        std::string path;
        const char* settings;
    } cases[] = {
        {"a file another program holds open unshared", held, ""},
        {"a camera that cannot write the file", refused, "save 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteCameraSettings(dir.path(), c.settings));
        const size_t before = camera.Log().size();
        ASSERT_TRUE(camera.SaveAs(c.path));
        HWND box = WaitForCameraBox(camera.process().pid(), "Can not save the picture to\n" + c.path, 10000);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetWindow(box, GW_OWNER), camera.wnd());
        if (&c == &cases[0]) harness::Screenshot(box, "TavCam_save_failed");
        EXPECT_EQ(LogFrom(before), Lines{"save-failed " + c.path});
        PressButton(box, IDOK);
        EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(box); }, 10000));
        harness::PumpMessages(300);
        EXPECT_EQ(LogFrom(before), Lines{"save-failed " + c.path}) << "the live picture did not come back";
        EXPECT_TRUE(camera.Enabled(kSave));
        EXPECT_TRUE(camera.Enabled(kPreview));
        EXPECT_FALSE(camera.Enabled(kSnapshot));
    }
    CloseHandle(holder);
    EXPECT_EQ(FileText(held), earlier);
    EXPECT_EQ(GetFileAttributesA(refused.c_str()), INVALID_FILE_ATTRIBUTES);

    // The same still, saved to a good place.
    ASSERT_TRUE(WriteCameraSettings(dir.path(), ""));
    const std::string good = dir.file("good.bmp");
    ASSERT_TRUE(camera.SaveAs(good));
    ASSERT_TRUE(camera.WaitForLog("save " + std::to_string(grabbed) + " " + good));
    EXPECT_TRUE(camera.WaitForLog("preview 1", 5000, 2));
    EXPECT_TRUE(harness::WaitFor([&] { return camera.Enabled(kSnapshot) && !camera.Enabled(kSave); }, 10000));
    const Bitmap bmp = ReadBitmap(good);
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(FrameNumber(bmp.width, [&](int x, int y) { return bmp.Pixel(x, y); }), grabbed);
}

TEST_F(TavCam, SelfTimerOfOneSecondTakesThePicture) {
    camera.Choose(kTimerList, 0);
    harness::PumpMessages(100);
    camera.Click(kTimerButton);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kTimerButton); }, 10000));
    EXPECT_EQ(camera.ProgressMaximum(), 1);
    EXPECT_EQ(camera.ProgressPosition(), 1);
    const DWORD started = GetTickCount();
    ASSERT_TRUE(camera.WaitForLog("grab ", 4000));
    EXPECT_GE(GetTickCount() - started, 800u);
    EXPECT_FALSE(camera.Checked(kTimerButton));
    EXPECT_EQ(camera.ProgressPosition(), 0);
    EXPECT_TRUE(camera.Enabled(kPreview));

    // On a still the timer button does nothing.
    camera.Click(kTimerButton);
    harness::PumpMessages(1500);
    EXPECT_FALSE(camera.Checked(kTimerButton));
    EXPECT_EQ(camera.CountLog("grab "), 1);
}

TEST_F(TavCam, SelfTimerCancelledByItsButtonTakesNoPicture) {
    camera.Click(kTimerButton);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kTimerButton); }, 10000));
    EXPECT_EQ(camera.ProgressMaximum(), 5);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.ProgressPosition() == 4; }, 2500)) << "the bar counts down";
    camera.Click(kTimerButton);
    ASSERT_TRUE(harness::WaitFor([&] { return !camera.Checked(kTimerButton); }, 10000));
    EXPECT_EQ(camera.ProgressPosition(), 0);
    harness::PumpMessages(4500);
    EXPECT_EQ(camera.CountLog("grab "), 0);
}

TEST_F(TavCam, FlashWhitensTheScreenAndAsksThePanelForFullBrightness) {
    camera.Click(kFlash);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kFlash); }, 10000));
    camera.Click(kSnapshot);
    ASSERT_TRUE(harness::WaitFor([&] { return IsWindowVisible(camera.flash()) != FALSE; }, 10000));
    const RECT flash = WindowRect(camera.flash());
    EXPECT_EQ(flash.left, 0);
    EXPECT_EQ(flash.top, 0);
    EXPECT_EQ(flash.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(flash.bottom, GetSystemMetrics(SM_CYSCREEN));
    harness::PumpMessages(150);
    const COLORREF middle = harness::ScreenPixel(flash.right / 2, flash.bottom / 2);
    EXPECT_TRUE(Near(middle, 0xFFFFFF, 4)) << std::hex << middle;
    EXPECT_EQ(camera.CountLog("grab "), 0) << "grabbed once the screen has been white a moment";
    ASSERT_TRUE(camera.WaitForLog("grab ", 10000));
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindowVisible(camera.flash()); }, 10000));
    // The stand-in panel answers with what it was sent, so the level
    // restored is 255 here; the real panel's stored level is checked with
    // TavWin itself.
    EXPECT_EQ(PanelRequests(), (std::vector<uint32_t>{0x00E1FF02u, 0x00E1FF02u}));
    for (const auto& e : panel.Log())
        EXPECT_EQ(reinterpret_cast<HWND>(static_cast<uintptr_t>(e.wParam)), camera.wnd());
}

TEST_F(TavCam, FlashSwitchedOffWhileWhiteGrabsNothing) {
    camera.Click(kFlash);
    camera.Click(kSnapshot);
    camera.Click(kFlash);
    ASSERT_TRUE(harness::WaitFor([&] { return PanelRequests().size() == 2; }, 10000));
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindowVisible(camera.flash()); }, 10000));
    EXPECT_EQ(camera.CountLog("grab "), 0);
    EXPECT_FALSE(camera.Checked(kFlash));
    EXPECT_TRUE(camera.Enabled(kPreview)) << "the mode is Still";
}

TEST_F(TavCam, KeysGoToTheDialogWhicheverWindowTheyAreFor) {
    // "4" on the frame's window: a picture; again on a control: preview.
    camera.Key(camera.frame(), WM_KEYDOWN, '4');
    camera.Key(camera.frame(), WM_KEYUP, '4');
    ASSERT_TRUE(camera.WaitForLog("grab "));
    camera.Key(camera.Item(kRateList), WM_KEYUP, '4');
    ASSERT_TRUE(camera.WaitForLog("preview 1", 3000, 2));

    // Enter and Tab do nothing; Esc going down does nothing.
    camera.Key(camera.Item(kExit), WM_KEYDOWN, VK_RETURN);
    camera.Key(camera.Item(kExit), WM_KEYUP, VK_RETURN);
    camera.Key(camera.wnd(), WM_KEYDOWN, VK_ESCAPE);
    harness::PumpMessages(500);
    EXPECT_TRUE(camera.process().Running());
    EXPECT_EQ(camera.CountLog("disconnect"), 0);

    // Esc coming up, even on the Snapshot button: Exit.
    camera.Click(kTimerButton);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kTimerButton); }, 10000));
    camera.Key(camera.Item(kSnapshot), WM_KEYUP, VK_ESCAPE);
    EXPECT_EQ(camera.WaitExit(), 0u);
    const Lines log = camera.Log();
    EXPECT_EQ(camera.CountLog("disconnect"), 1);
    EXPECT_EQ(camera.CountLog("grab "), 1) << "the countdown was cancelled";
}

TEST_F(TavCam, ExitButtonDisconnectsOnce) {
    camera.Click(kExit);
    EXPECT_EQ(camera.WaitExit(), 0u);
    const Lines log = camera.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(camera.CountLog("disconnect"), 1);
    EXPECT_EQ(log.back(), "destroy");
}

TEST_F(TavCam, CloseMessageRunsShutdownOnce) {
    camera.Click(kTimerButton);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kTimerButton); }, 10000));
    PostMessageA(camera.wnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(camera.WaitExit(), 0u);
    EXPECT_EQ(camera.CountLog("disconnect"), 1);
    EXPECT_EQ(camera.CountLog("grab"), 0);
}

TEST_F(TavCam, CancelledLogoffKeepsTheCameraAndTheSessionsEndShutsItDown) {
    SendMessageA(camera.wnd(), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(camera.CountLog("disconnect"), 0);
    EXPECT_TRUE(IsWindowVisible(camera.frame()));
    SendMessageA(camera.wnd(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(camera.CountLog("disconnect"), 1);
    camera.Click(kExit);
    EXPECT_EQ(camera.WaitExit(), 0u);
    EXPECT_EQ(camera.CountLog("disconnect"), 1) << "shut down once";
}

TEST_F(TavCam, SecondCopyEndsWithCode1AndLeavesTheFirstAlone) {
    Camera second(dir.path());
    EXPECT_EQ(second.RunToExit(), 1);
    EXPECT_EQ(harness::CountWindows("TavCam"), 1);
    EXPECT_TRUE(IsWindowVisible(camera.wnd()));
    EXPECT_EQ(camera.CountLog("create"), 1);
}

// The video program's copy planted in the data folder is never run: the
// user is told it was not found, and the camera stays live here.
TEST_F(TavCam, StartWithTheVideoProgramOnlyInTheDataFolderSaysItIsNotFoundAndKeepsTheCamera) {
    ASSERT_FALSE(VideoProgramRegistered(HKEY_CURRENT_USER));
    ASSERT_FALSE(VideoProgramRegistered(HKEY_LOCAL_MACHINE));
    ASSERT_EQ(GetFileAttributesA(InstalledVideoProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(dir.CopyFromTestBin("ProgramRecorder.exe", "moviemk.exe"));

    camera.Click(kStart);
    HWND box = WaitForCameraBox(camera.process().pid(), "Video program moviemk.exe is not found!", 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), camera.wnd());
    harness::Screenshot(box, "TavCam_video_program_not_found");
    // The live picture runs on behind the box.
    const POINT origin = ClientOrigin(camera.frame());
    const auto shownFrame = [&] {
        return FrameNumber(320, [&](int x, int y) { return harness::ScreenPixel(origin.x + x, origin.y + y); });
    };
    const long before = shownFrame();
    EXPECT_TRUE(harness::WaitFor([&] { return shownFrame() > before; }, 10000)) << "still live";
    PressButton(box, IDOK);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(box); }, 10000));

    harness::PumpMessages(1000);
    EXPECT_EQ(GetFileAttributesA(dir.file("started.log").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the planted copy ran";
    EXPECT_TRUE(camera.process().Running());
    EXPECT_EQ(camera.CountLog("disconnect"), 0);
    EXPECT_TRUE(IsWindowVisible(camera.wnd()));
    EXPECT_TRUE(IsWindowVisible(camera.frame()));
    for (int id : {kSnapshot, kStart, kSource}) EXPECT_TRUE(camera.Enabled(id)) << id;
    camera.Click(kSnapshot);
    EXPECT_TRUE(camera.WaitForLog("grab "));
}

// A registered file that is no program: the user is told which file would
// not start, and the camera stays.
TEST_F(TavCam, StartWithAVideoProgramThatDoesNotStartSaysSoAndKeepsTheCamera) {
    const std::string broken = dir.file("Broken Tools");
    ASSERT_TRUE(CreateDirectoryA(broken.c_str(), nullptr));
    const std::string program = broken + "\\moviemk.exe";
    ASSERT_TRUE(WriteFileText(program, "not a program"));
    VideoProgramRegistration registration(HKEY_CURRENT_USER, program, REG_SZ);
    ASSERT_TRUE(registration.ok());

    camera.Click(kStart);
    HWND box = WaitForCameraBox(camera.process().pid(), "Can not start the video program\n" + program, 10000);
    ASSERT_NE(box, nullptr);
    PressButton(box, IDOK);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(box); }, 10000));
    harness::PumpMessages(300);
    EXPECT_TRUE(camera.process().Running());
    EXPECT_EQ(camera.CountLog("disconnect"), 0);
    EXPECT_TRUE(IsWindowVisible(camera.frame()));
    EXPECT_TRUE(camera.Enabled(kStart));
}

// Lines of "started.log" in `folder`, as the test program writes them.
Lines StartedLines(const std::string& folder) { return harness::ReadLines(folder + "\\started.log"); }

// The video program registered by the user or the machine, or installed in
// Movie Maker's folder, is started from there, while a copy in the data
// folder stays untouched; TavCam cancels its countdown, lets the camera go
// and ends with code 1.
TEST(TavCamVideoProgram, StartHandsOverToTheInstalledProgramByItsFullPathAndEndsWithCode1) {
    ASSERT_FALSE(VideoProgramRegistered(HKEY_CURRENT_USER));
    ASSERT_FALSE(VideoProgramRegistered(HKEY_LOCAL_MACHINE));
    const char* kVariable = "TAV_TEST_VIDEO_TOOLS";
    const struct {
        const char* what;
        HKEY hive;  // nullptr: installed in the program folder
        DWORD type;
        std::string value;  // "<folder>" stands for the program's folder
    } cases[] = {
        {"user registration, quoted", HKEY_CURRENT_USER, REG_SZ, "\"<folder>\\moviemk.exe\""},
        {"machine registration, expandable", HKEY_LOCAL_MACHINE, REG_EXPAND_SZ,
         std::string("%") + kVariable + "%\\moviemk.exe"},
        {"Movie Maker's folder", nullptr, REG_SZ, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness::WorkDir dir;
        ASSERT_TRUE(AddCamera(dir));
        ASSERT_TRUE(dir.CopyFromTestBin("ProgramRecorder.exe", "moviemk.exe"));
        std::string folder = dir.file("Video Tools");
        std::optional<VideoProgramRegistration> registration;
        std::optional<InstalledVideoProgram> installed;
        if (c.hive) {
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            ASSERT_TRUE(dir.CopyFromTestBin("ProgramRecorder.exe", "Video Tools\\moviemk.exe"));
            std::string value = c.value;
            const size_t at = value.find("<folder>");
            if (at != std::string::npos) value.replace(at, 8, folder);
            ASSERT_TRUE(SetEnvironmentVariableA(kVariable, folder.c_str()));
            registration.emplace(c.hive, value, c.type);
            ASSERT_TRUE(registration->ok());
        } else {
            folder = ProgramFilesFolder() + "\\Movie Maker";
            installed.emplace("ProgramRecorder.exe");
            ASSERT_TRUE(installed->ok()) << InstalledVideoProgramPath();
        }
        harness::PanelStandIn panel;
        ASSERT_TRUE(panel.Start(dir));
        Camera camera(dir.path());
        ASSERT_TRUE(camera.Start());
        ASSERT_TRUE(camera.WaitForLog("preview 1"));
        camera.Click(kTimerButton);
        ASSERT_TRUE(harness::WaitFor([&] { return camera.Checked(kTimerButton); }, 10000));

        camera.Click(kStart);
        EXPECT_EQ(camera.WaitExit(), 1u);
        EXPECT_EQ(camera.CountLog("disconnect"), 1);
        EXPECT_EQ(camera.CountLog("grab"), 0) << "the countdown was cancelled";
        EXPECT_TRUE(harness::WaitFor([&] { return !StartedLines(folder).empty(); }, 10000));
        EXPECT_EQ(StartedLines(folder), Lines{"moviemk.exe|"});
        EXPECT_TRUE(StartedLines(dir.path()).empty()) << "the data folder's copy ran";
        SetEnvironmentVariableA(kVariable, nullptr);
    }
}

TEST_F(TavCam, SourceDialogDisablesTheControlsWhileOpen) {
    camera.Click(kSource);
    HWND source = WaitForDialogOf(camera.process().pid(), camstandin::kSourceDialogTitle, 10000);
    ASSERT_NE(source, nullptr);
    for (int id : {kSource, kSizeList, kRateList, kPreview, kSnapshot, kSave, kStart, kStop, kCaptureAudio})
        EXPECT_FALSE(camera.Enabled(id)) << id;
    EXPECT_TRUE(camera.Enabled(kTimerButton));
    PressButton(source, IDOK);
    ASSERT_TRUE(harness::WaitFor([&] { return camera.Enabled(kSnapshot); }, 5000));
    EXPECT_TRUE(camera.Enabled(kSource));
    EXPECT_FALSE(camera.Enabled(kPreview));
    EXPECT_EQ(camera.CountLog("source"), 1);
}

TEST_F(TavCam, AboutBoxFromTheSystemMenu) {
    PostMessageA(camera.wnd(), WM_SYSCOMMAND, 16, 0);
    HWND about = harness::WaitForBoxWithOk("About TavCam", 5000);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(harness::WindowProcess(about), camera.process().pid());
    EXPECT_NE(FindChild(about, [](HWND c) { return WindowText(c) == "TavCam v1.08"; }), nullptr);
    harness::Screenshot(about, "TavCam_about");
    PressButton(about, IDOK);
    EXPECT_TRUE(harness::WaitFor([&] { return !IsWindow(about); }, 10000));
}

}  // namespace
