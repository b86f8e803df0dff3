// TavCam beside the real TavWin and the simulated controller: the flash's
// two backlight requests as the controller receives them, the panel's
// camera button starting the program, and switching the camera off closing
// it with one shutdown.
#include <gtest/gtest.h>
#include <windows.h>

#include "CameraSupport.h"
#include "ControlsSupport.h"

using namespace controls_test;
using camera_test::Camera;
using Sent = std::vector<std::string>;

namespace {

class CameraBesidePanel : public ::testing::Test, public ControlsFixture {
protected:
    // The real program instead of the recording stand-in the panel's
    // fixture puts there.
    CameraBesidePanel() { cameraAdded_ = camera_test::AddCamera(folder.dir()); }
    void SetUp() override { ASSERT_TRUE(cameraAdded_); }
    std::string Folder() const { return folder.dir().path(); }

private:
    bool cameraAdded_ = false;
};

TEST_F(CameraBesidePanel, FlashSendsFullBrightnessThenTheStoredLevelBack) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(Send("@LB(60)"));
    ASSERT_TRUE(harness::WaitFor([&] { return Word(kBrightnessWord) == (kSet | 60); }, 10000));
    Camera camera(Folder());
    ASSERT_TRUE(camera.Start());
    ClearCommands();

    camera.Click(camera_test::kFlash);
    camera.Click(camera_test::kSnapshot);
    const int full = WaitForCommand("E1 brightness FF");
    ASSERT_GE(full, 0);
    ASSERT_TRUE(camera.WaitForLog("grab "));
    EXPECT_GE(WaitForCommandFrom("E1 brightness 3C", static_cast<size_t>(full) + 1), 0);
    EXPECT_EQ(CommandsAfter(300, 2), (Sent{"E1 brightness FF", "E1 brightness 3C"}));
    EXPECT_EQ(Word(kBrightnessWord), kSet | 60) << "the panel's stored level stays";

    PostMessageA(camera.wnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(camera.WaitExit(), 0u);
}

TEST_F(CameraBesidePanel, PanelButtonStartsTheCameraAndSwitchingItOffClosesIt) {
    ASSERT_TRUE(WriteSettings(panel_test::SettingsWith({{kCameraWord, kSet | 1}})));
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(ShowPanel());
    panel.Click(kCameraButton);
    HWND wnd = nullptr;
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            wnd = FindWindowA(nullptr, "TavCam");
            return wnd && IsWindowVisible(wnd) && GetDlgItem(wnd, camera_test::kSnapshot);
        },
        15000));
    ASSERT_TRUE(camera_test::WaitForLog(Folder(), "preview 1", 5000));
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, harness::WindowProcess(wnd));
    ASSERT_NE(process, nullptr);

    ASSERT_TRUE(ShowPanel());
    panel.Click(kCameraOff);
    EXPECT_GE(WaitForCommand("E8 camera 0"), 0);
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    DWORD code = ~0u;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(camera_test::CountLog(Folder(), "disconnect"), 1);
    EXPECT_EQ(harness::CountWindows("TavCam"), 0);
}

}  // namespace
