/*
 * Checks the wireless LAN switch by comparing the exact sequence of control updates, timer calls,
 * program runs and saves that the host records. Switching on runs a device tool and starts timer
 * 116; each expiry leads to PollLanLink, which waits for the adapter to get an address and then
 * runs the batch file for the chosen power mode. Clicks, hot keys, mode choices and adapter events
 * all feed into that path. Since whole logs are compared, a changed order of steps fails as surely
 * as a missing one.
 */
#include "panel/controls/radios/LanSwitch.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/unit/panel/controls/RecordingHost.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

// Must contain the description that WirelessAdapterHasAddress searches for, in the same letter
// case.
const char kWireless[] = "Marvell sd8686 Wireless LAN SDIO Adapter";
const char kRunEnable[] = "run devcon.exe [enable @SD\\VID_02DF&PID_9103*] 0";
const char kRunDisable[] = "run devcon.exe [disable @SD\\VID_02DF&PID_9103*] 0";

// The IP helper's answers, one per call; the last one repeats.
struct ScriptedAdapters : AdapterSource {
    // The result and the list are separate, so a failed call can still deliver adapters.
    struct Answer {
        bool ok;
        std::vector<AdapterAddress> adapters;
    };
    // Needs at least one entry, since ReadAdapters takes the front without checking.
    std::deque<Answer> answers{{true, {}}};
    int calls = 0;
    bool ReadAdapters(std::vector<AdapterAddress>& out) override {
        ++calls;
        // A copy, because the entry may be removed before its list is handed out.
        const Answer a = answers.front();
        // Keeps the last entry in place, so the queue does not run empty however often the poll
        // asks.
        if (answers.size() > 1) answers.pop_front();
        out = a.adapters;
        return a.ok;
    }
    // Replaces the whole script, including answers not yet used.
    void WithAddress(const char* ip) { answers = {{true, {{kWireless, ip, "255.255.255.0"}}}}; }
};

struct LanFixture : ::testing::Test {
    RecordingHost host;
    ScriptedAdapters adapters;
    LanSwitch lan{host, adapters};

    // Brings the controls in line with the given state and throws away the start-up log, so a test
    // sees just its own steps. Bluetooth is set to 1 to make an unwanted change to it visible.
    void StartWith(uint32_t power, uint32_t mode) {
        host.state.lanPower = WithSetFlag(power);
        host.state.lanPowerMode = WithSetFlag(mode);
        host.state.bluetoothPower = WithSetFlag(1);
        lan.InitLan();
        host.Take();
    }
};

// Besides the LAN's own boxes and mode list, this enables 1032 and 1033, the Bluetooth boxes,
// which are usable only while the LAN is on.
Log ShowOn() {
    return {"check 1034 1", "check 1035 0", "enable 1030 1", "enable 1032 1", "enable 1033 1"};
}
Log ShowOff() {
    return {"check 1034 0", "check 1035 1", "enable 1030 0", "enable 1032 0", "enable 1033 0"};
}
Log Concat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Switching on also starts the ten-second poll timer; switching off does not. A timer stop is
// missing from both because it is logged here only when a poll is pending, and tests with one
// spell it out.
Log ApplyOn() { return {kRunEnable, "text 1031 O", "text 1028 -", "start-timer 116 10000", "text 1041 L*"}; }
Log ApplyOff() { return {kRunDisable, "text 1031 X", "text 1028 -", "text 1041 L*"}; }

TEST_F(LanFixture, StartUpFillsTheControlsAndRunsNothing) {
    struct Case {
        uint32_t power, mode;
        Log expected;
    } cases[] = {
        {1, 0, Concat({{"stop-timer 116", "reset-list 1030", "add 1030 Power Save", "add 1030 Normal",
                        "select 1030 0"},
                       ShowOn()})},
        {0, 1, Concat({{"stop-timer 116", "reset-list 1030", "add 1030 Power Save", "add 1030 Normal",
                        "select 1030 1"},
                       ShowOff()})},
        // Any non-zero value counts as on.
        {5, 0, Concat({{"stop-timer 116", "reset-list 1030", "add 1030 Power Save", "add 1030 Normal",
                        "select 1030 0"},
                       ShowOn()})},
    };
    // A new host and switch per case, since start-up itself is under test. Neither a program run
    // nor a save may appear: the stored state is shown, not applied.
    for (const Case& c : cases) {
        RecordingHost h;
        ScriptedAdapters a;
        h.state.lanPower = WithSetFlag(c.power);
        h.state.lanPowerMode = WithSetFlag(c.mode);
        LanSwitch(h, a).InitLan();
        EXPECT_EQ(h.Take(), c.expected) << c.power << " " << c.mode;
    }
}

// A real change updates the controls first, then runs the tool, then saves. Clicking the box that
// already matches the state leaves an empty log.
TEST_F(LanFixture, OnOffBoxes) {
    struct Case {
        uint32_t power;
        bool clickOn;
        Log expected;
        uint32_t powerAfter;
    } cases[] = {
        {0, true, Concat({ShowOn(), ApplyOn(), {"save"}}), 1},
        {1, false, Concat({ShowOff(), ApplyOff(), {"save"}}), 0},
        // The checked box: no tool, no command, no save.
        {1, true, {}, 1},
        {0, false, {}, 0},
    };
    for (const Case& c : cases) {
        StartWith(c.power, 0);
        lan.OnLanClicked(c.clickOn);
        EXPECT_EQ(host.Take(), c.expected) << c.power << " click " << c.clickOn;
        EXPECT_EQ(host.state.lanPower, WithSetFlag(c.powerAfter));
        // Bluetooth keeps its value whatever the LAN does.
        EXPECT_EQ(host.state.bluetoothPower, WithSetFlag(1));
    }
}

TEST_F(LanFixture, SwitchingOffStopsAPendingPoll) {
    StartWith(1, 0);
    // Starts the poll timer, which is what makes the stop appear in the log below.
    lan.ApplyLanPower();
    host.Take();
    lan.OnLanClicked(false);
    EXPECT_EQ(host.Take(), Concat({ShowOff(), {kRunDisable, "text 1031 X", "text 1028 -",
                                               "stop-timer 116", "text 1041 L*", "save"}}));
    EXPECT_FALSE(host.TimerRunning(panel::kTimerLanPoll));
}

TEST_F(LanFixture, PollRunsTheBatchFileOnceTheAdapterHasAnAddress) {
    struct Case {
        uint32_t mode;
        const char* batch;
        const char* letter;
    } cases[] = {{0, "run ps.bat 0", "text 1028 P"}, {1, "run nps.bat 0", "text 1028 N"}};
    for (const Case& c : cases) {
        StartWith(1, c.mode);
        // Clears the address left by the previous case, which would otherwise end the poll at
        // once.
        adapters.answers = {{true, {}}};
        lan.ApplyLanPower();
        host.Take();
        // Timer 116 fires: the dispatcher stops it, then polls.
        for (int i = 1; i <= 12; ++i) {
            host.StopTimer(116);
            host.Take();
            lan.PollLanLink();
            // The control shows just the last digit of the count: attempt 9 gives 9, attempt 10
            // gives 0 and attempt 12 gives 2. Each failed attempt starts the timer again.
            EXPECT_EQ(host.Take(), (Log{"start-timer 116 10000", "text 1028 " + std::to_string(i % 10)}))
                << "poll " << i;
        }
        adapters.WithAddress("192.168.1.20");
        host.StopTimer(116);
        host.Take();
        lan.PollLanLink();
        // With an address present the batch file for the mode runs and P or N replaces the digit.
        // No timer start follows, which ends the polling.
        EXPECT_EQ(host.Take(), (Log{c.batch, c.letter}));
        EXPECT_FALSE(host.TimerRunning(116));
    }
}

// The count can reach the limit of 1000000, but the next poll neither asks for more time nor runs
// a batch file; it shows T and leaves the timer stopped.
TEST_F(LanFixture, PollGivesUpAfterOneMillionAttempts) {
    StartWith(1, 0);
    lan.ApplyLanPower();
    for (int i = 0; i < LanSwitch::kLinkPollLimit; ++i) {
        // Empties the log on each round, so a million attempts don't pile up entries.
        host.log.clear();
        lan.PollLanLink();
    }
    EXPECT_EQ(lan.pollCount(), 1000000);
    host.StopTimer(116);
    host.Take();
    lan.PollLanLink();
    EXPECT_EQ(host.Take(), (Log{"text 1028 T"}));
    EXPECT_FALSE(host.TimerRunning(116));
    // A devcon request starts the poll again from 0.
    lan.ApplyLanPower();
    EXPECT_EQ(lan.pollCount(), 0);
    EXPECT_TRUE(host.TimerRunning(116));
}

TEST_F(LanFixture, PollDoesNothingWhileTheLanIsOff) {
    StartWith(0, 0);
    adapters.WithAddress("10.0.0.2");
    lan.PollLanLink();
    EXPECT_EQ(host.Take(), Log{});
    // The state is checked before the adapters are read, so a LAN that is off costs no query.
    EXPECT_EQ(adapters.calls, 0);
}

TEST_F(LanFixture, AFailingAdapterListCountsAsNoAddress) {
    StartWith(1, 0);
    // The list holds a perfectly usable address, so the poll can end up retrying only by
    // respecting the failed result.
    adapters.answers = {{false, {{kWireless, "10.0.0.2", "255.0.0.0"}}}};
    lan.PollLanLink();
    EXPECT_EQ(host.Take(), (Log{"start-timer 116 10000", "text 1028 1"}));
}

// The description may sit inside a longer one but must match in case, and both address and mask
// must be filled in. Only the first five adapters are looked at, and the first match settles the
// answer even if a later one has an address.
TEST(WirelessAdapterHasAddress, Rules) {
    const AdapterAddress other{"Intel PRO/100", "10.1.1.1", "255.0.0.0"};
    struct Case {
        const char* name;
        std::vector<AdapterAddress> adapters;
        bool expected;
    } cases[] = {
        {"empty list", {}, false},
        {"address and mask", {{kWireless, "192.168.0.7", "255.255.255.0"}}, true},
        {"description inside a longer one", {{std::string("#2 ") + kWireless + " (x)", "1.2.3.4", "255.0.0.0"}}, true},
        {"no address", {{kWireless, "", "255.255.255.0"}}, false},
        {"no mask", {{kWireless, "192.168.0.7", ""}}, false},
        {"zero address", {{kWireless, "0.0.0.0", "0.0.0.0"}}, false},
        {"other adapters only", {other, other}, false},
        {"case matters", {{"MARVELL SD8686 WIRELESS LAN SDIO ADAPTER", "1.2.3.4", "255.0.0.0"}}, false},
        {"fifth adapter is examined", {other, other, other, other, {kWireless, "1.2.3.4", "255.0.0.0"}}, true},
        {"sixth is not", {other, other, other, other, other, {kWireless, "1.2.3.4", "255.0.0.0"}}, false},
        {"the first match decides", {{kWireless, "0.0.0.0", "0.0.0.0"}, {kWireless, "1.2.3.4", "255.0.0.0"}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(WirelessAdapterHasAddress(c.adapters), c.expected) << c.name;
}

// A new choice is saved whether or not it can be applied now. With an address the batch file runs
// at once; without one the first attempt is counted, the timer starts and a later poll runs it.
// Choosing the current entry, having no selection (-1) or the LAN being off changes nothing.
TEST_F(LanFixture, PowerModeList) {
    struct Case {
        uint32_t power, mode;
        int selected;
        bool hasAddress;
        Log expected;
    } cases[] = {
        {1, 0, 1, true, {"run nps.bat 0", "text 1028 N", "save"}},
        {1, 1, 0, true, {"run ps.bat 0", "text 1028 P", "save"}},
        {1, 0, 1, false, {"start-timer 116 10000", "text 1028 1", "save"}},
        // The same entry again: nothing.
        {1, 0, 0, true, {}},
        {1, 1, 1, true, {}},
        {1, 0, -1, true, {}},
        // The list is greyed while the LAN is off: a choice forged anyway.
        {0, 0, 1, true, {}},
    };
    for (const Case& c : cases) {
        StartWith(c.power, c.mode);
        adapters.answers = {{true, {}}};
        if (c.hasAddress) adapters.WithAddress("172.16.0.9");
        host.selection[IDC_LAN_POWER_MODE] = c.selected;
        lan.ApplyLanPowerMode();
        EXPECT_EQ(host.Take(), c.expected) << c.mode << " -> " << c.selected;
        // Rows that expect nothing are skipped, because there the selection is not what is stored;
        // -1 would even turn into a huge unsigned number.
        if (!c.expected.empty()) {
            EXPECT_EQ(host.state.lanPowerMode, WithSetFlag(uint32_t(c.selected)));
        }
    }
}

TEST_F(LanFixture, ANewPowerModeCancelsThePendingPollOnceTheBatchFileRuns) {
    StartWith(1, 0);
    lan.ApplyLanPower();  // poll pending on timer 116
    adapters.WithAddress("172.16.0.9");
    host.selection[IDC_LAN_POWER_MODE] = 1;
    host.Take();
    // The adapter now has an address, so this call finishes the job itself. Leaving the timer
    // running would run the batch file a second time.
    lan.ApplyLanPowerMode();
    EXPECT_EQ(host.Take(), (Log{"stop-timer 116", "run nps.bat 0", "text 1028 N", "save"}));
    EXPECT_FALSE(host.TimerRunning(116));
}

TEST_F(LanFixture, HotKeys) {
    StartWith(1, 0);
    // No poll is pending after the set-up, so switching off logs no timer stop.
    lan.ToggleLanPower();
    EXPECT_EQ(host.Take(), Concat({ShowOff(), ApplyOff(), {"save", "osd 0"}}));
    EXPECT_EQ(host.state.lanPower, WithSetFlag(0));

    // Power-mode key with the LAN off: LAN on first, then the other mode.
    adapters.answers = {{true, {}}};
    lan.ToggleLanPowerMode();
    // Switching the LAN on starts the timer, then the mode change stops it and, finding no
    // address, starts it again with the count at 1. The two changes share one save at the end.
    EXPECT_EQ(host.Take(), Concat({ShowOn(), ApplyOn(),
                                   {"select 1030 1", "stop-timer 116", "start-timer 116 10000",
                                    "text 1028 1", "save", "osd 7"}}));
    EXPECT_EQ(host.state.lanPower, WithSetFlag(1));
    EXPECT_EQ(host.state.lanPowerMode, WithSetFlag(1));

    // Again, with the LAN on: back to "Power Save".
    adapters.WithAddress("192.168.4.4");
    lan.ToggleLanPowerMode();
    // The stop comes from the poll left pending by the previous key press.
    EXPECT_EQ(host.Take(), (Log{"select 1030 0", "stop-timer 116", "run ps.bat 0", "text 1028 P",
                                "save", "osd 7"}));
    EXPECT_EQ(host.state.lanPowerMode, WithSetFlag(0));
}

// The stored state wins over the hardware: an adapter that arrives while the LAN is off is
// disabled again, and one that goes away while it is on is enabled again. Small letters in 1041
// mark the cases where the tool ran, capitals those where state and event agreed. The stored power
// stays as it was and nothing is saved.
TEST_F(LanFixture, AdapterArrivalAndRemoval) {
    const std::string adapter = "\\\\?\\sd#vid_02df&pid_9103#5&1234&0#{ad498944-762f-11d0-8dcb-00c04fc3358c}";
    struct Case {
        uint32_t power;
        DeviceInterfaceEvent event;
        std::string name;
        Log expected;
    } cases[] = {
        {0, DeviceInterfaceEvent::Arrival, adapter, Concat({ApplyOff(), {"text 1041 la"}})},
        {1, DeviceInterfaceEvent::Arrival, adapter, {"text 1041 LA"}},
        {1, DeviceInterfaceEvent::RemovalComplete, adapter, Concat({ApplyOn(), {"text 1041 lr"}})},
        {0, DeviceInterfaceEvent::RemovalComplete, adapter, {"text 1041 LR"}},
        // Other devices change nothing.
        {0, DeviceInterfaceEvent::Arrival, "\\\\?\\USB#VID_046D&PID_C52B#6&2a&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", {}},
        {1, DeviceInterfaceEvent::RemovalComplete, "", {}},
        {1, DeviceInterfaceEvent::RemovalComplete, "SD#VID_02DF&PID_9104", {}},
    };
    for (const Case& c : cases) {
        StartWith(c.power, 0);
        lan.OnAdapterInterfaceEvent(c.event, c.name);
        EXPECT_EQ(host.Take(), c.expected) << c.power << " " << c.name;
        EXPECT_EQ(host.state.lanPower, WithSetFlag(c.power));
    }
}

}  // namespace
}  // namespace panel
