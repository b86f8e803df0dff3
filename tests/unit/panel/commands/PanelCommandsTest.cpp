/*
 * Feeds packed 32-bit command codes to PanelCommands and checks the code returned, the actions
 * caused and the state left behind. RecordingHost stands in for the dialog; the WanSwitch, the
 * SpeedControls and the PanelCommands in the fixture share it, so their actions land in one log in
 * order. Taking the log empties it, which lets an expectation cover a single command. Stored
 * values are compared through WithSetFlag, because the state keeps a flag with the value.
 */
#include "panel/controls/PanelCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/panel/controls/RecordingHost.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

TEST(CommandCode, SplitsAndJoinsTheThreeFields) {
    // The command is in bits 16..23, the value in bits 8..15 and the digit count in bits 0..7, so
    // 0x00E1FF02 gives 0xE1, 255 and 2.
    const CommandCode c = SplitCommandCode(0x00E1FF02u);
    EXPECT_EQ(c.command, 0xE1);
    EXPECT_EQ(c.value, 0xFF);
    EXPECT_EQ(c.digits, 2);
    EXPECT_EQ(JoinCommandCode(0xE1, 0x2B, 2), 0x00E12B02u);
    // Bits 24..31 are not part of any field.
    const CommandCode high = SplitCommandCode(0xABE40101u);
    EXPECT_EQ(high.command, 0xE4);
    EXPECT_EQ(high.value, 1);
    EXPECT_EQ(high.digits, 1);
}

// The dialog as start-up leaves it: brightness 43, WAN off, "Auto" with
// "Full Speed" checked.
struct PanelCommandsFixture : ::testing::Test {
    RecordingHost host;
    WanSwitch wan{host};
    SpeedControls speed{host};
    PanelCommands commands{host, wan, speed};

    PanelCommandsFixture() {
        host.state.brightnessLevel = WithSetFlag(43);
        host.state.wanPower = WithSetFlag(0);
        host.state.speedMode = WithSetFlag(0);
        host.state.fullSpeed = WithSetFlag(4);
        // The state is filled before the controls are initialised, and the lines logged by that
        // are then taken, so a test starts with an empty log.
        speed.InitSpeedControls();
        wan.InitWan();
        host.Take();
    }
};

TEST_F(PanelCommandsFixture, BrightnessIsPassedOnAndAnsweredWithTheStoredLevel) {
    // A stored 43 is 0x2B, so the request with value 255 sends 255 but returns 0x00E12B02;
    // likewise 156 is 0x9C and 60 is 0x3C.
    struct Case {
        uint32_t stored, code, answer;
        Log expected;
    } cases[] = {
        {43, 0x00E1FF02u, 0x00E12B02u, {"send E1 255 2"}},
        {156, 0x00E10602u, 0x00E19C02u, {"send E1 6 2"}},
        // The digit count of the request is kept in the answer.
        {60, 0x00E11401u, 0x00E13C01u, {"send E1 20 1"}},
    };
    for (const Case& c : cases) {
        host.state.brightnessLevel = WithSetFlag(c.stored);
        EXPECT_EQ(commands.OnPanelCommand(c.code, false), c.answer) << std::hex << c.code;
        EXPECT_EQ(host.Take(), c.expected);
        EXPECT_EQ(host.state.brightnessLevel, WithSetFlag(c.stored)) << "the stored level stays";
    }
}

TEST_F(PanelCommandsFixture, WanPowerIsPassedOnStoredShownAndSaved) {
    EXPECT_EQ(commands.OnPanelCommand(0x00E40102u, false), 0x00E40102u);
    EXPECT_EQ(host.Take(), (Log{"send E4 1 2", "check 1013 1", "check 1014 0", "save"}));
    EXPECT_EQ(host.state.wanPower, WithSetFlag(1));
    EXPECT_EQ(commands.OnPanelCommand(0x00E40002u, false), 0x00E40002u);
    EXPECT_EQ(host.state.wanPower, WithSetFlag(0));
}

TEST_F(PanelCommandsFixture, SpeedModeActsOnlyOnAChangeAndOnlyForTheTwoModes) {
    EXPECT_EQ(commands.OnPanelCommand(0x00E50101u, false), 0x00E50101u);
    EXPECT_EQ(host.Take(), (Log{"select 1009 1", "text 1008 -", "show 1090 0", "send E5 1 1", "save",
                                "aging 00E50101"}));
    EXPECT_EQ(host.state.speedMode, WithSetFlag(1));
    // Again: the mode is the same, nothing is sent or saved.
    commands.OnPanelCommand(0x00E50101u, false);
    // The list entry is selected even when the mode stays the same; the other lines of the first
    // command need a change.
    EXPECT_EQ(host.Take(), (Log{"select 1009 1"}));
    // A value that is no mode selects and changes nothing.
    EXPECT_EQ(commands.OnPanelCommand(0x00E50201u, false), 0x00E50201u);
    EXPECT_EQ(host.Take(), Log{});
    EXPECT_EQ(host.state.speedMode, WithSetFlag(1));
}

TEST_F(PanelCommandsFixture, FullSpeedOnlyFromTheAgingToolButAlwaysSaved) {
    // The rows share one host and build on each other: fullSpeedAfter of a row is what the next
    // one starts from. The tool's 0 stores 0, then its 6 checks the box and stores 4, so 0 is sent
    // again before the row with 4 can show a change. A 5 sends nothing and leaves 4, but still
    // saves.
    struct Case {
        uint32_t code;
        bool fromAgingTool;
        Log expected;
        uint32_t fullSpeedAfter;
    } cases[] = {
        {0x00E70401u, false, {"save"}, 4},
        {0x00E70001u, false, {"save"}, 4},
        {0x00E70001u, true, {"check 1090 0", "send E7 0 1", "save"}, 0},
        {0x00E70601u, true, {"check 1090 1", "send E7 6 1", "save"}, 4},  // 6 goes on, 4 is kept
        {0x00E70001u, true, {"check 1090 0", "send E7 0 1", "save"}, 0},
        {0x00E70401u, true, {"check 1090 1", "send E7 4 1", "save"}, 4},
        {0x00E70501u, true, {"save"}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commands.OnPanelCommand(c.code, c.fromAgingTool), c.code);
        EXPECT_EQ(host.Take(), c.expected) << std::hex << c.code << " " << c.fromAgingTool;
        EXPECT_EQ(host.state.fullSpeed, WithSetFlag(c.fullSpeedAfter));
    }
}

TEST_F(PanelCommandsFixture, OtherBytesArePassedOnUnchanged) {
    struct Case {
        uint32_t code;
        Log expected;
    } cases[] = {
        {0x00E30101u, {"send E3 1 1"}},
        {0x00E20506u, {"send E2 5 6"}},
        {0x00E60101u, {"send E6 1 1"}},   // no state change for Bluetooth this way
        {0x00E80107u, {"send E8 1 7"}},   // the command alone goes out for 7 digits
        {0x00420000u, {"send 42 0 0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commands.OnPanelCommand(c.code, false), c.code);
        EXPECT_EQ(host.Take(), c.expected);
    }
    // The fixture sets neither field, so a plain 0 without WithSetFlag shows that the E6 and E8
    // codes stored nothing.
    EXPECT_EQ(host.state.bluetoothPower, 0u);
    EXPECT_EQ(host.state.cameraPower, 0u);
}

}  // namespace
}  // namespace panel
