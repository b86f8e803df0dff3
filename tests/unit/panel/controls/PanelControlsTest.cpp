// The controls as one object between the protocol and the window: a report
// from the controller reaches the control that acts on it, the hot keys
// reach the window's actions and other programs, the state push answers
// from the state the controls own, and a settings file that cannot be
// written is reported through the window.
#include "panel/controls/PanelControls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/panel/controls/display/FakeDisplaySystem.h"
#include "tests/unit/panel/controls/osd/FakeOsdWindow.h"
#include "panel/controls/brightness/BrightnessMapping.h"
#include "panel/res/PanelTimers.h"
#include "panel/res/resource.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

using Log = std::vector<std::string>;

// The window, the link and the protocol's host: records what reaches them.
class FakeWindow : public panel::MainWindow,
                   public ctrl::ProtocolHost,
                   public ctrl::ControllerLink {
public:
    Log log;
    std::set<std::string> windows;  // titles of the windows that exist
    std::map<int, unsigned> timers;
    std::map<int, int> sliders;
    std::vector<uint8_t> sent;
    CByteQueue queue;

    // panel::MainWindow
    void SetItemText(int id, const std::string& text) override {
        log.push_back("text " + std::to_string(id) + " " + text);
    }
    void CheckItem(int, bool) override {}
    bool IsItemChecked(int) const override { return false; }
    void EnableItem(int, bool) override {}
    void ShowItem(int, bool) override {}
    int ListSelection(int) const override { return 0; }
    void SelectListEntry(int, int) override {}
    void ResetList(int) override {}
    void AddListEntry(int, const std::string&) override {}
    void SetSliderRange(int, int, int) override {}
    void SetSliderTick(int, int) override {}
    int SliderPosition(int id) const override {
        auto found = sliders.find(id);
        return found == sliders.end() ? 0 : found->second;
    }
    void SetSliderPosition(int id, int position) override { sliders[id] = position; }
    void StartTimer(int id, unsigned periodMs) override { timers[id] = periodMs; }
    void StopTimer(int id) override { timers.erase(id); }
    bool TimerRunning(int id) const override { return timers.count(id) != 0; }
    bool WindowExists(const char* title) const override { return windows.count(title) != 0; }
    void PostToWindow(const char* title, unsigned message) override {
        log.push_back(std::string("post ") + title + " " + std::to_string(message));
    }
    void StartProgram(const char* file, const char*, int showCommand) override {
        log.push_back(std::string("start ") + file + " " + std::to_string(showCommand));
    }
    void StartUserProgram(const char* file) override { log.push_back(std::string("user ") + file); }
    void NotifyAgingTool(uint32_t code) override { log.push_back("aging " + std::to_string(code)); }
    void TogglePanel() override { log.push_back("toggle panel"); }
    void TurnDisplayOff() override { log.push_back("display off"); }
    void ShowError(const char* text) override { log.push_back(std::string("error ") + text); }

    // ctrl::ProtocolHost (the timers are the window's)
    void SetLinkLabel(const char*) override {}
    void EnableLinkLabel(bool) override {}
    void SetProductText(const char*) override {}

    // ctrl::ControllerLink
    bool IsRunning() const override { return true; }
    bool Open(void*) override { return true; }
    void Close() override {}
    int WriteReport(const uint8_t* payload, int n) override {
        sent.insert(sent.end(), payload, payload + n);
        return 1;
    }
    const char* Product() const override { return ""; }
    CByteQueue& Queue() override { return queue; }
};

class NoAdapters : public panel::AdapterSource {
public:
    bool ReadAdapters(std::vector<panel::AdapterAddress>&) override { return false; }
};

class NoMixer : public panel::MixerDevice {
public:
    unsigned DeviceCount() override { return 0; }
    bool Open() override { return false; }
    bool ReadCapabilities() override { return false; }
    bool HasHandle() const override { return false; }
    uintptr_t Handle() const override { return 0; }
    bool FindSpeakerControl(panel::SpeakerControl, panel::MixerControlInfo&) override { return false; }
    bool ReadControlValue(uint32_t, uint32_t&) override { return false; }
    void Close() override {}
};

class PanelControlsTest : public ::testing::Test {
protected:
    PanelControlsTest() {
        controls.LoadModel();
        controls.Osd().AttachWindow(&osdWindow);
        controls.InitControls();
        window.log.clear();
    }
    // Every byte the protocol has queued for the controller, as text.
    std::string Sent() {
        while (!protocol.transmitRing().Empty()) protocol.FlushTransmit();
        std::string text(window.sent.begin(), window.sent.end());
        window.sent.clear();
        return text;
    }

    FakeWindow window;
    tavtest::MemoryFileSystem files;
    paneltest::FakeDisplaySystem display;
    NoAdapters adapters;
    NoMixer mixer;
    paneltest::FakeOsdWindow osdWindow;
    ctrl::ControllerProtocol protocol{window, window, controls};
    panel::PanelControls controls{window, protocol, {files, display, adapters, mixer}};
};

TEST_F(PanelControlsTest, BrightnessReportReachesTheSliderTheStateAndTheFile) {
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 66);
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 66u);
    EXPECT_EQ(window.sliders[IDC_BRIGHTNESS], panel::SliderFromBrightness(66));
    panel::HardwareState saved;
    panel::SettingsFile(files).Load(saved);
    EXPECT_EQ(panel::ValueOf(saved.brightnessLevel), 66u);
    EXPECT_EQ(controls.VisibleOsd(), panel::OsdBrightness);
    EXPECT_TRUE(window.TimerRunning(panel::kTimerOsdHide));
}

TEST_F(PanelControlsTest, HotKeysReachTheWindowAndOtherPrograms) {
    const struct {
        int key;
        Log log;
    } cases[] = {
        {'B', {"toggle panel"}},
        {'%', {"display off"}},
        {'F', {"start TavFn.exe 1"}},
        {'3', {"start explorer.exe 1"}},
    };
    for (const auto& c : cases) {
        window.log.clear();
        controls.OnControllerEvent(ctrl::MSG_KEY, c.key);
        EXPECT_EQ(window.log, c.log) << static_cast<char>(c.key);
    }
    // A running companion is asked to quit instead.
    window.windows.insert("TavFn");
    window.log.clear();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'F');
    EXPECT_EQ(window.log, (Log{"post TavFn " + std::to_string(panel::kMessageQuit)}));
}

TEST_F(PanelControlsTest, UserProgramSlotsComeFromTavFnDat) {
    // No "TavFn.dat" in the test's folder: every slot is empty.
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_TRUE(window.log.empty());
}

TEST_F(PanelControlsTest, FullPushPowerCyclesTheCameraThatIsOn) {
    controls.State().cameraPower = panel::WithSetFlag(1);
    protocol.PushControllerState(true);
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\xE8" "0"), std::string::npos) << "camera off first";
    EXPECT_EQ(sent.find("\xE8" "1"), std::string::npos);
    ASSERT_TRUE(window.TimerRunning(panel::kTimerCameraRestart));
    controls.Radios().Camera().OnCameraRestartTimer();
    EXPECT_EQ(Sent(), "\xE8" "1");
    EXPECT_EQ(window.log.back(), "aging " + std::to_string(ctrl::kAgingNoticeStatePushed));
}

TEST_F(PanelControlsTest, PushStateIsTheStateWithoutSetFlags) {
    panel::HardwareState& s = controls.State();
    s.screenOrientation = 2;
    s.brightnessLevel = panel::WithSetFlag(100);
    s.wanPower = panel::WithSetFlag(1);
    s.speedMode = panel::WithSetFlag(1);
    s.bluetoothPower = panel::WithSetFlag(0);
    s.cameraPower = panel::WithSetFlag(1);
    s.fullSpeed = panel::WithSetFlag(4);
    const ctrl::HardwareSnapshot p = controls.PushState();
    EXPECT_EQ(p.orientation, 2);
    EXPECT_EQ(p.brightness, 100);
    EXPECT_EQ(p.wan, 1);
    EXPECT_EQ(p.speed, 1);
    EXPECT_EQ(p.bluetooth, 0);
    EXPECT_EQ(p.camera, 1);
    EXPECT_EQ(p.fullSpeed, 4);
}

TEST_F(PanelControlsTest, SettingsThatCannotBeSavedAreReportedThroughTheWindow) {
    files.failingModes = {"r+b", "wb"};
    controls.SaveSettings();
    EXPECT_EQ(window.log, (Log{"error Error :: Can not save data (3)"}));
}

}  // namespace
