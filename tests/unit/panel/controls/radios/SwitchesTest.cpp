/*
 * Checks the LAN, WAN, Bluetooth and camera switches together, through the RadioSwitches object
 * that owns them. Input comes as box clicks, controller reports, requests from other programs and
 * timer expiries; output is the host's log of control changes, commands sent, windows notified and
 * saves. The order of those steps differs between sources, so each test states the full log. The
 * WAN reset and the camera power cycle run over several timer steps, which the tests trigger by
 * calling the handlers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/controls/radios/RadioSwitches.h"
#include "tests/unit/panel/controls/RecordingHost.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

// Reports success with an empty list, so the LAN never finds an address and no batch file shows up
// in these logs.
struct NoAdapters : AdapterSource {
    bool ReadAdapters(std::vector<AdapterAddress>& out) override {
        out.clear();
        return true;
    }
};

struct SwitchesFixture : ::testing::Test {
    RecordingHost host;
    NoAdapters adapters;
    RadioSwitches radios{host, adapters};

    // Initialises all switches from the given values and drops the log that this produces. Windows
    // registered with the host are left alone, so a test that depends on TavCam must set them
    // itself.
    void StartWith(uint32_t lan, uint32_t bt, uint32_t wan, uint32_t camera) {
        host.state.lanPower = WithSetFlag(lan);
        host.state.bluetoothPower = WithSetFlag(bt);
        host.state.wanPower = WithSetFlag(wan);
        host.state.cameraPower = WithSetFlag(camera);
        radios.InitRadios();
        host.Take();
    }
};

TEST_F(SwitchesFixture, StartUpOrderShowsEverySwitchAndSendsNothing) {
    host.state.lanPower = WithSetFlag(1);
    host.state.lanPowerMode = WithSetFlag(1);
    host.state.bluetoothPower = WithSetFlag(1);
    host.state.wanPower = WithSetFlag(0);
    host.state.cameraPower = WithSetFlag(1);
    // The LAN comes first and enables the Bluetooth boxes, which are then checked by their own
    // switch. No send, run or save may appear at start-up.
    radios.InitRadios();
    EXPECT_EQ(host.Take(),
              (Log{// LAN
                   "stop-timer 116", "reset-list 1030", "add 1030 Power Save", "add 1030 Normal",
                   "select 1030 1", "check 1034 1", "check 1035 0", "enable 1030 1",
                   "enable 1032 1", "enable 1033 1",
                   // WAN
                   "check 1013 0", "check 1014 1", "enable 1015 1",
                   // Bluetooth
                   "check 1032 1", "check 1033 0",
                   // camera
                   "stop-timer 119", "check 1036 1", "check 1037 0", "enable 1025 1"}));
}

// A click shows the new state, sends it and then saves it. Switching the camera off also notifies
// TavCam, if its window exists, before the command goes out. Clicking a box that is already
// checked produces no steps at all.
TEST_F(SwitchesFixture, BoxClicks) {
    struct Case {
        const char* name;
        uint32_t bt, wan, camera;
        bool cameraRuns;
        int id;
        Log expected;
    } cases[] = {
        {"Bluetooth on", 0, 0, 0, false, 1032, {"check 1032 1", "check 1033 0", "send E6 1 1", "save"}},
        {"Bluetooth off", 1, 0, 0, false, 1033, {"check 1032 0", "check 1033 1", "send E6 0 1", "save"}},
        {"Bluetooth on again", 1, 0, 0, false, 1032, {}},
        {"WAN on", 0, 0, 0, false, 1013, {"check 1013 1", "check 1014 0", "send E4 1 2", "save"}},
        {"WAN off", 0, 1, 0, false, 1014, {"check 1013 0", "check 1014 1", "send E4 0 2", "save"}},
        {"WAN off again", 0, 0, 0, false, 1014, {}},
        {"camera on", 0, 0, 0, true, 1036,
         {"check 1036 1", "check 1037 0", "enable 1025 1", "send E8 1 1", "save"}},
        {"camera off closes TavCam", 0, 0, 1, true, 1037,
         {"check 1036 0", "check 1037 1", "enable 1025 0", "post TavCam 16", "send E8 0 1", "save"}},
        {"camera off without TavCam", 0, 0, 1, false, 1037,
         {"check 1036 0", "check 1037 1", "enable 1025 0", "send E8 0 1", "save"}},
        {"camera on again", 0, 0, 1, false, 1036, {}},
    };
    for (const Case& c : cases) {
        // The LAN is on in every case, since the Bluetooth boxes ignore clicks without it.
        StartWith(1, c.bt, c.wan, c.camera);
        host.windows.clear();
        if (c.cameraRuns) host.windows.insert("TavCam");
        // True means the id belongs to a switch, even when the click changes nothing. Ids that are
        // not handled here, such as 1025, return false so that the caller can tell.
        EXPECT_TRUE(radios.OnButtonClicked(c.id));
        EXPECT_EQ(host.Take(), c.expected) << c.name;
    }
    EXPECT_FALSE(radios.OnButtonClicked(1025));
    EXPECT_FALSE(radios.OnButtonClicked(1090));
    EXPECT_EQ(host.Take(), Log{});
}

// The Bluetooth boxes are greyed while the LAN is off: a click sent to
// them anyway (another program's message) does nothing.
TEST_F(SwitchesFixture, ClickOnGreyedBluetoothBoxDoesNothing) {
    for (int box : {1032, 1033}) {
        StartWith(0, 0, 0, 0);
        host.checked.clear();  // neither box shows checked: only the LAN rule can stop it
        EXPECT_TRUE(radios.OnButtonClicked(box));
        EXPECT_EQ(host.Take(), Log{}) << box;
        EXPECT_EQ(ValueOf(host.state.bluetoothPower), 0u);
    }
}

// A report is stored and echoed with its value unchanged, but the boxes show on only for exactly
// 1: WAN 7 is saved as 7 and shown as off. The exception is Bluetooth 0 with the LAN off, which
// switches both on and therefore stores 1. For the camera, only 0 closes TavCam; 2 leaves it open
// yet disables the button.
TEST_F(SwitchesFixture, ControllerReportsAreStoredShownEchoedSavedAndDisplayed) {
    struct Case {
        const char* name;
        uint32_t lan, bt, wan, camera;
        bool cameraRuns;
        int kind;  // 4 "@PE(", 6 "@BT(", 7 "@CM("
        int value;
        Log expected;
        uint32_t storedAfter;
    } cases[] = {
        {"WAN on", 1, 0, 0, 0, false, 4, 1,
         {"check 1013 1", "check 1014 0", "send E4 1 2", "save", "osd 2"}, 1},
        {"WAN off", 1, 0, 1, 0, false, 4, 0,
         {"check 1013 0", "check 1014 1", "send E4 0 2", "save", "osd 2"}, 0},
        {"WAN value kept as it comes", 1, 0, 0, 0, false, 4, 7,
         {"check 1013 0", "check 1014 1", "send E4 7 2", "save", "osd 2"}, 7},
        {"Bluetooth with LAN on", 1, 1, 0, 0, false, 6, 0,
         {"check 1032 0", "check 1033 1", "send E6 0 1", "save", "osd 1"}, 0},
        {"Bluetooth value kept as it comes", 1, 0, 0, 0, false, 6, 3,
         {"check 1032 0", "check 1033 1", "send E6 3 1", "save", "osd 1"}, 3},
        {"Bluetooth 0 with LAN off switches LAN and Bluetooth on", 0, 0, 0, 0, false, 6, 0,
         {"check 1034 1", "check 1035 0", "enable 1030 1", "enable 1032 1", "enable 1033 1",
          "run devcon.exe [enable @SD\\VID_02DF&PID_9103*] 0", "text 1031 O", "text 1028 -",
          "start-timer 116 10000", "text 1041 L*", "check 1032 1", "check 1033 0", "send E6 1 1",
          "save", "osd 1"},
         1},
        {"camera 0 closes TavCam", 1, 0, 0, 1, true, 7, 0,
         {"post TavCam 16", "send E8 0 1", "check 1036 0", "check 1037 1", "enable 1025 0", "save",
          "osd 3"},
         0},
        {"camera 1 enables the button", 1, 0, 0, 0, true, 7, 1,
         {"send E8 1 1", "check 1036 1", "check 1037 0", "enable 1025 1", "save", "osd 3"}, 1},
        {"camera 2: TavCam stays, button disabled", 1, 0, 0, 1, true, 7, 2,
         {"send E8 2 1", "check 1036 0", "check 1037 1", "enable 1025 0", "save", "osd 3"}, 2},
    };
    for (const Case& c : cases) {
        StartWith(c.lan, c.bt, c.wan, c.camera);
        host.windows.clear();
        if (c.cameraRuns) host.windows.insert("TavCam");
        // Points at the state field that the report should have changed, so one check serves all
        // three kinds.
        uint32_t* stored = nullptr;
        if (c.kind == 4) {
            radios.Wan().OnWanReport(c.value);
            stored = &host.state.wanPower;
        } else if (c.kind == 6) {
            radios.Bluetooth().OnBluetoothReport(c.value);
            stored = &host.state.bluetoothPower;
        } else {
            radios.Camera().OnCameraReport(c.value);
            stored = &host.state.cameraPower;
        }
        EXPECT_EQ(host.Take(), c.expected) << c.name;
        EXPECT_EQ(*stored, WithSetFlag(c.storedAfter)) << c.name;
    }
}

// A reset disables the WAN controls, switches off, waits 2000 ms on timer 114, switches on, waits
// 20000 ms on timer 115 and then enables the controls. Each handler stops its own timer first and
// starts the next one last.
TEST_F(SwitchesFixture, WanResetCycle) {
    StartWith(1, 0, 1, 0);
    EXPECT_TRUE(radios.OnButtonClicked(1015));
    // The controls are disabled before the off command is sent, so no click can slip in between.
    EXPECT_EQ(host.Take(), (Log{"enable 1015 0", "enable 1013 0", "enable 1014 0", "send E4 0 2",
                                "check 1013 0", "check 1014 1", "save", "start-timer 114 2000"}));
    EXPECT_EQ(host.state.wanPower, WithSetFlag(0));

    // The controls are disabled: a second reset or a box click does nothing.
    EXPECT_TRUE(radios.OnButtonClicked(1015));
    EXPECT_TRUE(radios.OnButtonClicked(1013));
    EXPECT_EQ(host.Take(), Log{});

    // A controller report meanwhile still changes the state...
    radios.Wan().OnWanReport(0);
    host.Take();

    radios.Wan().OnWanResetOffTimer();
    EXPECT_EQ(host.Take(), (Log{"stop-timer 114", "send E4 1 2", "check 1013 1", "check 1014 0",
                                "save", "start-timer 115 20000"}));
    // ...and is overridden by the next step.
    EXPECT_EQ(host.state.wanPower, WithSetFlag(1));

    // The power is already back on, but the cycle is not over: clicks stay without effect until
    // the second timer has expired.
    EXPECT_TRUE(radios.OnButtonClicked(1014));
    EXPECT_EQ(host.Take(), Log{});

    radios.Wan().OnWanResetOnTimer();
    EXPECT_EQ(host.Take(), (Log{"stop-timer 115", "enable 1015 1", "enable 1013 1", "enable 1014 1"}));

    // Idle again: the boxes work.
    EXPECT_TRUE(radios.OnButtonClicked(1014));
    EXPECT_EQ(host.Take(), (Log{"check 1013 0", "check 1014 1", "send E4 0 2", "save"}));
}

// Requests send the command before updating the boxes, the reverse of a click, and bring up no
// on-screen display, unlike a controller report.
TEST_F(SwitchesFixture, WanRequestsFromOtherPrograms) {
    StartWith(1, 0, 0, 0);
    radios.Wan().OnWanRequest(true);
    EXPECT_EQ(host.Take(), (Log{"send E4 1 2", "check 1013 1", "check 1014 0", "save"}));
    radios.Wan().OnWanRequest(false);
    EXPECT_EQ(host.Take(), (Log{"send E4 0 2", "check 1013 0", "check 1014 1", "save"}));
    // Through 0x408: passed on with the sender's digit count.
    radios.Wan().OnWanPanelCommand(1, 2);
    EXPECT_EQ(host.Take(), (Log{"send E4 1 2", "check 1013 1", "check 1014 0", "save"}));
    EXPECT_EQ(host.state.wanPower, WithSetFlag(1));
}

TEST_F(SwitchesFixture, CameraProgramButton) {
    StartWith(1, 0, 0, 1);
    host.windows.insert("TavCam");
    // False means nothing was started. The program's window already exists, so a second copy is
    // not run.
    EXPECT_FALSE(radios.Camera().OnCameraButton());
    EXPECT_EQ(host.Take(), Log{});
    host.windows.clear();
    EXPECT_TRUE(radios.Camera().OnCameraButton());
    EXPECT_EQ(host.Take(), (Log{"run TavCam.exe 1"}));
    // Greyed while the camera is off: a click forged anyway starts nothing.
    StartWith(1, 0, 0, 0);
    EXPECT_FALSE(radios.Camera().OnCameraButton());
    EXPECT_EQ(host.Take(), Log{});
}

// The cycle sends off, waits 1000 ms and sends on, without changing the stored state, the boxes or
// the saved settings. A camera that is already off gets the off command but no timer.
TEST_F(SwitchesFixture, CameraPowerCycleOfAFullPush) {
    struct Case {
        uint32_t camera;
        uint32_t cameraWhenFired;
        Log arm, fire;
    } cases[] = {
        {1, 1, {"send E8 0 1", "start-timer 119 1000"}, {"stop-timer 119", "send E8 1 1"}},
        // Switched off in the meantime: nothing is sent.
        {1, 0, {"send E8 0 1", "start-timer 119 1000"}, {"stop-timer 119"}},
        {0, 0, {"send E8 0 1"}, {"stop-timer 119"}},
    };
    for (const Case& c : cases) {
        StartWith(1, 0, 0, c.camera);
        radios.Camera().PowerCycleCamera();
        EXPECT_EQ(host.Take(), c.arm);
        // Changes the state between the two halves. The handler reads it again when it runs
        // instead of remembering it, so a camera switched off meanwhile is not powered up.
        host.state.cameraPower = WithSetFlag(c.cameraWhenFired);
        radios.Camera().OnCameraRestartTimer();
        EXPECT_EQ(host.Take(), c.fire);
    }
    // A second cycle restarts a pending timer.
    StartWith(1, 0, 0, 1);
    radios.Camera().PowerCycleCamera();
    radios.Camera().PowerCycleCamera();
    // The second call finds the timer pending and stops it before starting it again, so the full
    // second counts from the latest off command.
    EXPECT_EQ(host.Take(), (Log{"send E8 0 1", "start-timer 119 1000", "send E8 0 1", "stop-timer 119",
                                "start-timer 119 1000"}));
}

}  // namespace
}  // namespace panel
