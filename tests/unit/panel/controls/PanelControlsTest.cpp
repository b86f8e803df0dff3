// The controls as one object between the protocol and the window: a report
// from the controller reaches the control that acts on it, the hot keys
// reach the window's actions and other programs, the state push answers
// from the state the controls own, a settings file that cannot be written
// is reported through the window once, one held at start-up is taken when
// it can be read, and the user programs are read again when a key finds
// "TavFn.dat" could not be read.
#include "panel/controls/PanelControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/panel/controls/display/FakeDisplaySystem.h"
#include "tests/unit/panel/controls/osd/FakeOsdWindow.h"
#include "panel/controls/brightness/BrightnessMapping.h"
#include "panel/link/SyncWord.h"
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
    void SetUp() override { StartUp(); }
    // The panel's start-up steps that concern the controls.
    void StartUp() {
        controls.LoadModel();
        controls.Osd().AttachWindow(&osdWindow);
        controls.InitControls();
        window.log.clear();
    }
    // The link opens and the controller answers the sync request.
    void Synchronise() {
        protocol.StartLink(nullptr);
        const std::string word(ctrl::kSyncWord, ctrl::kSyncWordLength);
        ASSERT_TRUE(window.queue.PutAll(reinterpret_cast<const uint8_t*>(word.data()),
                                        static_cast<int>(word.size())));
        protocol.OnHidLinkData();
        protocol.OnSyncTimer();
        ASSERT_TRUE(protocol.synchronised());
        Sent();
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
    // No "TavFn.dat": every slot is empty.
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

TEST_F(PanelControlsTest, SettingsThatCannotBeSavedAreReportedThroughTheWindowOnce) {
    files.temporaryFails = true;
    controls.SaveSettings();
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 66);
    controls.SaveSettings();
    EXPECT_EQ(window.log.front(), "error Error :: Can not save data (3)\nTavWin.dat");
    EXPECT_EQ(std::count_if(window.log.begin(), window.log.end(),
                            [](const std::string& e) { return e.rfind("error ", 0) == 0; }),
              1);
    files.opensFail = files.temporaryFails = false;
    controls.SaveSettings();
    files.writesFail = true;
    window.log.clear();
    controls.SaveSettings();
    EXPECT_EQ(window.log, (Log{"error Error :: Can not save data (2)\nTavWin.dat"})) << "after a success";
}

// The save at the suspend fails (the file held by a backup program): the
// resume does not step back to the older settings on disk, pushes the ones
// the user chose, and saves them once the file can be written again.
TEST_F(PanelControlsTest, AResumeAfterAFailedSaveKeepsAndPushesTheStateHeld) {
    Synchronise();
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 66);
    files.writesFail = true;
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 90);
    controls.Power().OnPowerBroadcast(panel::kPowerSuspend);
    files.writesFail = false;
    Sent();
    window.log.clear();
    controls.Power().OnPowerBroadcast(panel::kPowerResumeAutomatic);
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 90u);
    EXPECT_NE(Sent().find("\xE1" "5A"), std::string::npos) << "brightness 90 pushed";
    panel::HardwareState saved;
    panel::SettingsFile(files).Load(saved);
    EXPECT_EQ(panel::ValueOf(saved.brightnessLevel), 90u) << "saved again at the resume";
    for (const std::string& entry : window.log) EXPECT_EQ(entry.rfind("error", 0), std::string::npos) << entry;
}

// "TavWin.dat" held by a backup program while the panel starts.
class PanelControlsHeldSettingsTest : public PanelControlsTest {
protected:
    void SetUp() override {
        panel::HardwareState user;
        panel::SettingsFile(files).Load(user);  // the default file
        user.brightnessLevel = panel::WithSetFlag(100);
        user.bluetoothPower = panel::WithSetFlag(1);
        panel::SettingsFile(files).Save(user);
        stored = files.files["TavWin.dat"];
        files.held["TavWin.dat"] = -1;
        StartUp();
    }
    std::vector<uint8_t> stored;
};

// The panel waits a moment, then runs on the defaults without writing over
// the file; the first save that can read it keeps the change that made it
// (a controller report is never thrown away), takes the rest of the user's
// settings, saves, shows them and sends them to the controller once.
TEST_F(PanelControlsHeldSettingsTest, TheFirstSaveThatCanReadTheFileMergesTheUsersSettings) {
    EXPECT_EQ(files.waits.size(), static_cast<size_t>(suite::kStartUpRetries));
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 43u) << "the defaults meanwhile";
    Synchronise();
    window.timers.clear();
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 66);
    EXPECT_EQ(files.files["TavWin.dat"], stored) << "not written over";
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "error Error :: Can not save data (3)\nTavWin.dat"),
              window.log.end());
    Sent();
    window.log.clear();

    files.held.clear();
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 70);
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 70u) << "the controller's report";
    EXPECT_EQ(panel::ValueOf(controls.state().bluetoothPower), 1u) << "the file's";
    panel::HardwareState merged;
    panel::SettingsFile(files).Load(merged);
    EXPECT_EQ(panel::ValueOf(merged.brightnessLevel), 70u) << "saved at once";
    EXPECT_EQ(panel::ValueOf(merged.bluetoothPower), 1u);
    EXPECT_EQ(window.sliders[IDC_BRIGHTNESS], panel::SliderFromBrightness(70)) << "the controls show them";
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\xE1" "46"), std::string::npos) << "brightness 70 pushed";
    EXPECT_NE(sent.find("\xE6" "1"), std::string::npos) << "Bluetooth on pushed";
    EXPECT_FALSE(window.TimerRunning(panel::kTimerSettingsRetry)) << "nothing left to wait for";
    EXPECT_TRUE(window.TimerRunning(panel::kTimerStatePush)) << "the full push follows, as after a resume";
    for (const std::string& entry : window.log) EXPECT_EQ(entry.rfind("error", 0), std::string::npos) << entry;

    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 80);
    panel::HardwareState saved;
    panel::SettingsFile(files).Load(saved);
    EXPECT_EQ(panel::ValueOf(saved.brightnessLevel), 80u) << "saving goes on";
    EXPECT_EQ(panel::ValueOf(saved.bluetoothPower), 1u);
}

// Not synchronised yet: the synchronisation pushes what the save read.
TEST_F(PanelControlsHeldSettingsTest, BeforeSynchronisationNothingIsPushed) {
    files.held.clear();
    controls.SaveSettings();
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 100u);
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(window.TimerRunning(panel::kTimerStatePush));
}

// After a resume the reload takes the file; the controls show it (the
// resume pushes it itself).
TEST_F(PanelControlsHeldSettingsTest, AReloadAfterResumeShowsTheUsersSettings) {
    files.held.clear();
    controls.LoadSettings();
    EXPECT_EQ(window.sliders[IDC_BRIGHTNESS], panel::SliderFromBrightness(100));
    EXPECT_EQ(files.files["TavWin.dat"], stored);
}

// A resume while the file is still held keeps the state held (the user's
// changes of this run), never the defaults, and pushes it.
TEST_F(PanelControlsHeldSettingsTest, AResumeWhileTheFileIsStillHeldPushesTheStateHeld) {
    Synchronise();
    controls.OnControllerEvent(ctrl::MSG_BRIGHTNESS, 90);
    controls.Power().OnPowerBroadcast(panel::kPowerSuspend);
    Sent();
    controls.Power().OnPowerBroadcast(panel::kPowerResumeAutomatic);
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 90u);
    EXPECT_NE(Sent().find("\xE1" "5A"), std::string::npos) << "brightness 90 pushed, not 43";
    EXPECT_EQ(files.files["TavWin.dat"], stored);
}

// While the file is held the panel tries it again on its own: once it can
// be read, the user's settings come back and reach the controller without
// waiting for a change.
TEST_F(PanelControlsHeldSettingsTest, TheRetryTimerCatchesUpWithoutAChange) {
    Synchronise();
    EXPECT_TRUE(window.TimerRunning(panel::kTimerSettingsRetry));
    controls.CatchUpSettings();
    EXPECT_EQ(Sent(), "") << "still held";
    files.held.clear();
    controls.CatchUpSettings();
    EXPECT_EQ(panel::ValueOf(controls.state().brightnessLevel), 100u);
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\xE1" "64"), std::string::npos) << "brightness 100 pushed";
    EXPECT_NE(sent.find("\xE6" "1"), std::string::npos) << "Bluetooth on pushed";
    EXPECT_FALSE(window.TimerRunning(panel::kTimerSettingsRetry));
    EXPECT_EQ(files.files["TavWin.dat"], stored) << "nothing of the run's to add";
}

TEST_F(PanelControlsTest, UserProgramKeysReadTavFnDatAgainOnlyWhileItsLastReadFailed) {
    const std::string zed = "C:\\z.exe\r\nz.exe\r\nz\r\n";
    files.files["TavFn.dat"].assign(zed.begin(), zed.end());
    files.held["TavFn.dat"] = -1;
    controls.LoadUserPrograms();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_TRUE(window.log.empty()) << "held: nothing known to run";

    files.held.clear();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_EQ(window.log, Log{"user C:\\z.exe"});

    // Read: a change waits for TavFn's notice.
    const std::string other = "C:\\o.exe\r\n";
    files.files["TavFn.dat"].assign(other.begin(), other.end());
    window.log.clear();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_EQ(window.log, Log{"user C:\\z.exe"});
    controls.LoadUserPrograms();
    window.log.clear();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_EQ(window.log, Log{"user C:\\o.exe"});

    // No file at all (TavFn not run yet): a file made since is found.
    files.files.erase("TavFn.dat");
    controls.LoadUserPrograms();
    files.files["TavFn.dat"].assign(zed.begin(), zed.end());
    window.log.clear();
    controls.OnControllerEvent(ctrl::MSG_KEY, 'Q');
    EXPECT_EQ(window.log, Log{"user C:\\z.exe"});
}

}  // namespace
