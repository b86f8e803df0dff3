#include "panel/controls/speed/SpeedControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/panel/controls/RecordingHost.h"
#include "panel/res/resource.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

struct SpeedFixture : ::testing::Test {
    RecordingHost host;
    SpeedControls speed{host};

    // The dialog as start-up leaves it, with the given stored values.
    void StartWith(uint32_t speedMode, uint32_t fullSpeed) {
        host.state.speedMode = WithSetFlag(speedMode);
        host.state.fullSpeed = WithSetFlag(fullSpeed);
        speed.InitSpeedControls();
        host.Take();
    }
};

TEST_F(SpeedFixture, StartUpFillsTheListAndTheFullSpeedBoxWithoutSending) {
    struct Case {
        uint32_t speedMode, fullSpeed;
        Log expected;
    } cases[] = {
        {0, 4, {"reset-list 1009", "add 1009 Auto", "add 1009 Power Saving", "select 1009 0",
                "check 1090 1", "show 1090 1", "text 1008 -"}},
        {1, 4, {"reset-list 1009", "add 1009 Auto", "add 1009 Power Saving", "select 1009 1",
                "check 1090 1", "show 1090 0", "text 1008 -"}},
        {0, 0, {"reset-list 1009", "add 1009 Auto", "add 1009 Power Saving", "select 1009 0",
                "check 1090 0", "show 1090 1", "text 1008 -"}},
        // 6 and 7 are accepted from the file but are not "checked".
        {0, 6, {"reset-list 1009", "add 1009 Auto", "add 1009 Power Saving", "select 1009 0",
                "check 1090 0", "show 1090 1", "text 1008 -"}},
    };
    for (const Case& c : cases) {
        RecordingHost h;
        h.state.speedMode = WithSetFlag(c.speedMode);
        h.state.fullSpeed = WithSetFlag(c.fullSpeed);
        SpeedControls(h).InitSpeedControls();
        EXPECT_EQ(h.Take(), c.expected) << c.speedMode << " " << c.fullSpeed;
    }
}

TEST_F(SpeedFixture, ListSelectionSendsSavesAndNotifiesOnlyOnAChange) {
    struct Case {
        uint32_t stored;
        int selected;
        Log expected;
        uint32_t storedAfter;
    } cases[] = {
        {0, 1,
         {"text 1008 -", "show 1090 0", "send E5 1 1", "save", "aging 00E50101"},
         WithSetFlag(1)},
        {1, 0,
         {"text 1008 -", "show 1090 1", "send E5 0 1", "save", "aging 00E50001"},
         WithSetFlag(0)},
        {1, 1, {}, WithSetFlag(1)},
        {0, 0, {}, WithSetFlag(0)},
        // No selection, or something that is not an entry, changes nothing.
        {0, -1, {}, WithSetFlag(0)},
        {1, 2, {}, WithSetFlag(1)},
    };
    for (const Case& c : cases) {
        StartWith(c.stored, 4);
        host.selection[IDC_SPEED_MODE] = c.selected;
        speed.ApplySpeedMode();
        EXPECT_EQ(host.Take(), c.expected) << c.stored << " -> " << c.selected;
        EXPECT_EQ(host.state.speedMode, c.storedAfter);
    }
}

TEST_F(SpeedFixture, ControllerReportIsFollowedOrEchoed) {
    struct Case {
        uint32_t stored;
        int report;
        Log expected;
    } cases[] = {
        // Same mode: display, then the report goes back; nothing saved.
        {1, 1, {"osd 6", "send E5 1 1"}},
        {0, 0, {"osd 6", "send E5 0 1"}},
        // New mode: selected and applied, saved again, displayed.
        {0, 1,
         {"select 1009 1", "text 1008 -", "show 1090 0", "send E5 1 1", "save", "aging 00E50101",
          "save", "osd 6"}},
        {1, 0,
         {"select 1009 0", "text 1008 -", "show 1090 1", "send E5 0 1", "save", "aging 00E50001",
          "save", "osd 6"}},
        // Not a mode: nothing at all.
        {0, 2, {}},
        {1, -1, {}},
        {0, 1000, {}},
    };
    for (const Case& c : cases) {
        StartWith(c.stored, 4);
        speed.OnSpeedModeReport(c.report);
        EXPECT_EQ(host.Take(), c.expected) << c.stored << " report " << c.report;
    }
}

TEST_F(SpeedFixture, FullSpeedBoxFlipsBetweenZeroAndFour) {
    StartWith(0, 4);
    speed.ToggleFullSpeed();
    EXPECT_EQ(host.Take(), (Log{"check 1090 0", "send E7 0 1", "save", "aging 00E70001"}));
    EXPECT_EQ(host.state.fullSpeed, WithSetFlag(0));
    speed.ToggleFullSpeed();
    EXPECT_EQ(host.Take(), (Log{"check 1090 1", "send E7 4 1", "save", "aging 00E70401"}));
    EXPECT_EQ(host.state.fullSpeed, WithSetFlag(4));
}

// Hidden in power-saving: a click forged anyway changes nothing.
TEST_F(SpeedFixture, HiddenFullSpeedBoxIgnoresAClick) {
    StartWith(1, 4);
    speed.ToggleFullSpeed();
    EXPECT_EQ(host.Take(), Log{});
    EXPECT_EQ(host.state.fullSpeed, WithSetFlag(4));
}

TEST_F(SpeedFixture, FullSpeedKeepsItsValueWhileHiddenInPowerSaving) {
    StartWith(0, 4);
    host.selection[IDC_SPEED_MODE] = 1;
    speed.ApplySpeedMode();
    EXPECT_FALSE(host.shown[IDC_FULL_SPEED]);
    EXPECT_EQ(host.state.fullSpeed, WithSetFlag(4));
    EXPECT_TRUE(host.checked[IDC_FULL_SPEED]);
}

TEST_F(SpeedFixture, SpeedModeRequestFromAnotherProgram) {
    struct Case {
        uint32_t stored;
        int value;
        Log expected;
    } cases[] = {
        {0, 1,
         {"select 1009 1", "text 1008 -", "show 1090 0", "send E5 1 1", "save", "aging 00E50101"}},
        {1, 1, {"select 1009 1"}},
        // Values that are no mode select nothing; the stored mode stays.
        {0, 2, {}},
        {1, 255, {}},
    };
    for (const Case& c : cases) {
        StartWith(c.stored, 4);
        speed.OnSpeedModeRequest(c.value);
        EXPECT_EQ(host.Take(), c.expected) << c.stored << " request " << c.value;
        EXPECT_LT(ValueOf(host.state.speedMode), 2u);
    }
}

TEST_F(SpeedFixture, FullSpeedRequestIsTakenOnlyFromTheAgingTool) {
    struct Case {
        uint32_t stored;
        int value;
        bool fromAgingTool;
        Log expected;
        uint32_t storedAfter;
    } cases[] = {
        {4, 0, true, {"check 1090 0", "send E7 0 1", "save"}, 0},
        {0, 4, true, {"check 1090 1", "send E7 4 1", "save"}, 4},
        // 6 is passed on while 4 is stored.
        {0, 6, true, {"check 1090 1", "send E7 6 1", "save"}, 4},
        {4, 5, true, {"save"}, 4},
        // Any other sender: only the save.
        {4, 0, false, {"save"}, 4},
        {0, 4, false, {"save"}, 0},
    };
    for (const Case& c : cases) {
        StartWith(0, c.stored);
        speed.OnFullSpeedRequest(c.value, c.fromAgingTool);
        EXPECT_EQ(host.Take(), c.expected) << c.value << " aging " << c.fromAgingTool;
        EXPECT_EQ(host.state.fullSpeed, WithSetFlag(c.storedAfter));
    }
}

TEST(AgingNotice, CommandValueAndOne) {
    EXPECT_EQ(AgingNotice(0xE5, 1), 0x00E50101u);
    EXPECT_EQ(AgingNotice(0xE5, 0), 0x00E50001u);
    EXPECT_EQ(AgingNotice(0xE7, 4), 0x00E70401u);
    EXPECT_EQ(AgingNotice(0xE7, 0), 0x00E70001u);
    // The value has eight bits.
    EXPECT_EQ(AgingNotice(0xE7, 0x1FF), 0x00E7FF01u);
}

}  // namespace
}  // namespace panel
