/*
 * Runs DisplayModes against a fake host, which holds the stored state and records commands and
 * saves, and a fake display, which answers orientation queries and mode tests and records
 * switches. BuildModeList puts the enabled table entries to the display, keeps the accepted ones
 * and marks the one matching the screen; AdvanceModeList steps through them and ApplySelectedMode
 * switches to the chosen one. Other tests cover the orientation command and what the setting
 * dialog stores, and the last two check the texts and list selection of that dialog.
 */
#include "panel/controls/display/DisplayModes.h"

#include <gtest/gtest.h>

#include "FakeControlsHost.h"
#include "FakeDisplaySystem.h"
#include "panel/controls/display/DisplaySettingForm.h"
#include "panel/link/CommandCodes.h"

using panel::DisplayModes;
using panel::ScreenMode;
using panel::WithSetFlag;
using paneltest::FakeControlsHost;
using paneltest::FakeDisplaySystem;
using paneltest::SentCommand;

namespace {

class DisplayModesTest : public ::testing::Test {
protected:
    // With all mask bits set, no table entry is held back, and colour quality 0 means that
    // switches ask for 32 bits per pixel. Tests that need something else overwrite these.
    DisplayModesTest() {
        host.state.displayModeMask = 0xFFFFFFFFu;
        host.state.colourQuality = WithSetFlag(0);
    }
    // Copies just the first count entries, since whatever lies behind them in the array is not
    // part of the list.
    std::vector<ScreenMode> Entries() const {
        const panel::ModeList& list = modes.modeList();
        return std::vector<ScreenMode>(list.entries.begin(), list.entries.begin() + list.count);
    }
    // The host and the display must come before modes, which is constructed from both.
    FakeControlsHost host;
    FakeDisplaySystem display;
    DisplayModes modes{host, display};
};

TEST_F(DisplayModesTest, OrientationCodesExchangeOneAndThree) {
    struct Case {
        int system;
        // The code is (4 - n) % 4 for system value n: 1 becomes 3, 3 becomes 1, while 0 and 2 stay
        // as they are.
        int code;
    } cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}};
    for (const Case& c : cases) {
        display.orientation = c.system;
        EXPECT_EQ(modes.ReadOrientation(), c.code) << c.system;
    }
}

TEST_F(DisplayModesTest, OrientationKeepsTheStoredCodeWhenTheSystemGivesNone) {
    // 3 differs from the 0 that the fake display holds by default, so the result can only come
    // from the stored code.
    host.state.screenOrientation = 3;
    display.queryFails = true;
    EXPECT_EQ(modes.ReadOrientation(), 3);
    // An answer outside the four orientations is no answer either.
    display.queryFails = false;
    for (int odd : {4, -1, 255}) {
        display.orientation = odd;
        EXPECT_EQ(modes.ReadOrientation(), 3) << odd;
    }
}

TEST_F(DisplayModesTest, StartUpReadsTheOrientationFromZero) {
    host.state.screenOrientation = 2;
    display.orientation = 1;
    modes.InitOrientation();
    EXPECT_EQ(host.state.screenOrientation, 3u);

    host.state.screenOrientation = 2;
    // The stored 2 must not survive a failed query at start-up: the code is reset to 0 before
    // reading, and the fallback to the stored code then yields that 0.
    display.queryFails = true;
    modes.InitOrientation();
    EXPECT_EQ(host.state.screenOrientation, 0u);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(DisplayModesTest, DisplayChangeSendsOnlyANewOrientationAlsoZero) {
    // Sets the stored code to 0 as the starting point, so the first display change finds nothing
    // new.
    modes.InitOrientation();
    modes.OnDisplayChange();  // still 0
    EXPECT_TRUE(host.sent.empty());

    display.orientation = 1;
    modes.OnDisplayChange();
    ASSERT_EQ(host.sent.size(), 1u);
    // System orientation 1 is sent as code 3, with one digit.
    EXPECT_EQ(host.sent[0], (SentCommand{ctrl::CMD_ORIENTATION, 3, 1, 0}));
    EXPECT_EQ(host.state.screenOrientation, 3u);

    modes.OnDisplayChange();  // unchanged
    EXPECT_EQ(host.sent.size(), 1u);

    // Going back to 0 is a change like any other and must be sent; 0 does not stand for "nothing
    // to report".
    display.orientation = 0;
    modes.OnDisplayChange();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1], (SentCommand{ctrl::CMD_ORIENTATION, 0, 1, 0}));

    // A failed query falls back to the stored code, which equals itself, so no command follows.
    display.queryFails = true;
    modes.OnDisplayChange();
    EXPECT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.saves, 0);  // the orientation is not stored in the file
}

TEST_F(DisplayModesTest, LandscapeListHoldsTheUsableEnabledModesWithTheOneInUseCurrent) {
    // The fake accepts modes no wider and no higher than the screen, which leaves five of the
    // eighteen entries. The last of them equals the screen size, so current is 4.
    display.screen = {1024, 600};
    modes.BuildModeList();
    const std::vector<ScreenMode> expected{
        {640, 480}, {800, 480}, {800, 600}, {1024, 480}, {1024, 600}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(modes.modeList().current, 4);
    EXPECT_EQ(modes.SelectedModeText(), "1024x600");
    // Every table entry was put to the test, in table order.
    ASSERT_EQ(display.tested.size(), 18u);
    EXPECT_EQ(display.tested.front(), (ScreenMode{640, 480}));
    EXPECT_EQ(display.tested.back(), (ScreenMode{2048, 1536}));
}

TEST_F(DisplayModesTest, PortraitListHoldsSwappedPairs) {
    // In portrait the table pairs are swapped before they are tested, so 640x480 is asked for as
    // 480x640. The fake compares width with width, so the screen has to be given in portrait form
    // too.
    display.orientation = 1;  // code 3
    display.screen = {600, 1024};
    modes.BuildModeList();
    const std::vector<ScreenMode> expected{
        {480, 640}, {480, 800}, {600, 800}, {480, 1024}, {600, 1024}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(modes.modeList().current, 4);
    EXPECT_EQ(modes.SelectedModeText(), "600x1024");
    EXPECT_EQ(display.tested.front(), (ScreenMode{480, 640}));
}

TEST_F(DisplayModesTest, UpsideDownIsLandscape) {
    display.orientation = 2;
    modes.BuildModeList();
    EXPECT_EQ(Entries().front(), (ScreenMode{640, 480}));
}

TEST_F(DisplayModesTest, OnlyEnabledModesAreTestedAndListed) {
    // The bit number is the table index: bits 0, 2 and 5 stand for 640x480, 800x600 and 1024x768.
    // Modes that are switched off are not even put to the display, hence three tests below.
    host.state.displayModeMask = WithSetFlag((1u << 0) | (1u << 2) | (1u << 5));
    display.screen = {1024, 768};
    modes.BuildModeList();
    const std::vector<ScreenMode> expected{{640, 480}, {800, 600}, {1024, 768}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(modes.modeList().current, 2);
    EXPECT_EQ(display.tested.size(), 3u);
}

TEST_F(DisplayModesTest, RejectedModesAreLeftOut) {
    display.accepts = [](int w, int h) { return !(w == 800 && h == 480) && w <= 1024 && h <= 600; };
    modes.BuildModeList();
    const std::vector<ScreenMode> expected{{640, 480}, {800, 600}, {1024, 480}, {1024, 600}};
    EXPECT_EQ(Entries(), expected);
    // current counts within the list and not within the table: 1024x600 is table entry 4, but with
    // 800x480 left out it sits at 3.
    EXPECT_EQ(modes.modeList().current, 3);
}

TEST_F(DisplayModesTest, ModeInUseNotEnabledStartsAtTheFirstEntry) {
    // 0x3FFFF has one bit for each of the 18 table entries. Without bit 4 the mode on the screen
    // is missing from the list, so the selection falls back to the first entry.
    host.state.displayModeMask = WithSetFlag(0x3FFFFu & ~(1u << 4));  // 1024x600 off
    display.screen = {1024, 600};
    modes.BuildModeList();
    EXPECT_EQ(modes.modeList().count, 4);
    EXPECT_EQ(modes.modeList().current, 0);
    EXPECT_EQ(modes.SelectedModeText(), "640x480");
}

TEST_F(DisplayModesTest, SteppingWrapsToTheFirstEntry) {
    modes.BuildModeList();  // five entries, current 4
    modes.AdvanceModeList();
    EXPECT_EQ(modes.modeList().current, 0);
    modes.AdvanceModeList();
    EXPECT_EQ(modes.modeList().current, 1);
    // Four more steps from 1 go through 2, 3 and 4 and wrap to 0.
    for (int i = 0; i < 4; ++i) modes.AdvanceModeList();
    EXPECT_EQ(modes.modeList().current, 0);
}

TEST_F(DisplayModesTest, EmptyListShowsTheModeInUseAndSwitchesNothing) {
    struct Case {
        const char* name;
        // 0x7FFC0000 sets bits 18 to 30, while the table ends at bit 17, so that mask enables
        // nothing.
        uint32_t mask;
        bool acceptsAny;
    } cases[] = {
        {"nothing enabled", WithSetFlag(0), true},
        {"nothing accepted", 0xFFFFFFFFu, false},
        {"only bits above the table", WithSetFlag(0x7FFC0000u), true},
    };
    for (const Case& c : cases) {
        FakeDisplaySystem system;
        system.screen = {1280, 800};
        if (!c.acceptsAny) system.accepts = [](int, int) { return false; };
        FakeControlsHost h;
        h.state.displayModeMask = c.mask;
        DisplayModes m(h, system);
        m.BuildModeList();
        EXPECT_TRUE(m.modeList().empty()) << c.name;
        EXPECT_EQ(m.modeList().Current(), nullptr) << c.name;
        EXPECT_EQ(m.SelectedModeText(), "1280x800") << c.name;
        // With no entries there is nothing to wrap to, so the step must leave Current() null, and
        // applying the selection must then do nothing.
        m.AdvanceModeList();
        EXPECT_EQ(m.modeList().Current(), nullptr) << c.name;
        m.ApplySelectedMode();
        EXPECT_TRUE(system.switches.empty()) << c.name;
    }
}

TEST_F(DisplayModesTest, RebuildReflectsTheScreenAtThatMoment) {
    modes.BuildModeList();
    EXPECT_EQ(modes.modeList().count, 5);
    // Of the table only 640x480, 800x480 and 800x600 fit this screen, so the selection moves to
    // index 2. Nothing from the earlier, longer list may remain.
    display.screen = {800, 600};
    modes.BuildModeList();
    EXPECT_EQ(modes.modeList().count, 3);
    EXPECT_EQ(modes.modeList().current, 2);
}

TEST_F(DisplayModesTest, SwitchCarriesTheColourDepthOfTheStoredQuality) {
    struct Case {
        uint32_t quality;
        int bitsPerPixel;
    } cases[] = {{0, 32}, {1, 16}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        // The fake takes over the new size on a switch. Without this reset the second case would
        // find 800x600 already in use and record no switch.
        display.screen = {1024, 600};
        display.switches.clear();
        host.state.colourQuality = WithSetFlag(c.quality);
        modes.ApplyDisplayMode(ScreenMode{800, 600});
        ASSERT_EQ(display.switches.size(), 1u) << c.quality;
        EXPECT_EQ(display.switches[0], (FakeDisplaySystem::Switch{800, 600, c.bitsPerPixel}))
            << c.quality;
    }
}

TEST_F(DisplayModesTest, ModeInUseIsNeverSwitchedEvenForAnotherDepth) {
    display.screen = {1024, 600};
    // Quality 1 would ask for 16 bits, yet the size alone decides: if it equals the screen, no
    // switch is made.
    for (uint32_t quality : {0u, 1u, 2u}) {
        host.state.colourQuality = WithSetFlag(quality);
        modes.ApplyDisplayMode(ScreenMode{1024, 600});
    }
    EXPECT_TRUE(display.switches.empty());
}

TEST_F(DisplayModesTest, ApplyingTheSelectedEntryAfterAFullCycleSwitchesNothing) {
    modes.BuildModeList();
    // Five steps through five entries lead back to index 4, the mode on the screen, so applying it
    // has no effect.
    for (int i = 0; i < 5; ++i) modes.AdvanceModeList();
    modes.ApplySelectedMode();
    EXPECT_TRUE(display.switches.empty());
    modes.AdvanceModeList();  // 640x480
    modes.ApplySelectedMode();
    ASSERT_EQ(display.switches.size(), 1u);
    EXPECT_EQ(display.switches[0], (FakeDisplaySystem::Switch{640, 480, 32}));
}

TEST_F(DisplayModesTest, SettingInputsAreTheStoredValuesWithoutTheSetFlag) {
    host.state.displayModeMask = WithSetFlag(0x155);
    host.state.colourQuality = WithSetFlag(1);
    const panel::DisplaySettingChoice in = modes.SettingInputs();
    EXPECT_EQ(in.mask, 0x155u);
    EXPECT_EQ(in.colour, 1u);
}

// The choice is compared with the stored values by their meaning. A stored mask of 0xFFFFFFFF
// counts as equal to 0x3FFFF, since both enable the 18 table entries, and is then left as it is.
// Changing both values still costs a single save.
TEST_F(DisplayModesTest, SettingOkStoresAndSavesOnlyWhatChanged) {
    struct Case {
        const char* name;
        uint32_t storedMask, storedColour;
        uint32_t mask, colour;
        uint32_t wantMask, wantColour;
        int saves;
    } cases[] = {
        {"default mask, nothing changed", 0xFFFFFFFFu, WithSetFlag(0), 0x3FFFF, 0, 0xFFFFFFFFu,
         WithSetFlag(0), 0},
        {"same mask and colour", WithSetFlag(0x30), WithSetFlag(2), 0x30, 2, WithSetFlag(0x30),
         WithSetFlag(2), 0},
        {"one mode off", 0xFFFFFFFFu, WithSetFlag(0), 0x3FFFE, 0, WithSetFlag(0x3FFFE),
         WithSetFlag(0), 1},
        {"colour only", WithSetFlag(0x30), WithSetFlag(0), 0x30, 1, WithSetFlag(0x30),
         WithSetFlag(1), 1},
        {"both", WithSetFlag(0x30), WithSetFlag(0), 0x31, 2, WithSetFlag(0x31), WithSetFlag(2), 1},
        {"stored quality 3 shown as the first entry", WithSetFlag(0x30), WithSetFlag(3), 0x30, 0,
         WithSetFlag(0x30), WithSetFlag(0), 1},
    };
    for (const Case& c : cases) {
        FakeControlsHost h;
        h.state.displayModeMask = c.storedMask;
        h.state.colourQuality = c.storedColour;
        DisplayModes m(h, display);
        m.ApplyDisplaySetting(panel::DisplaySettingChoice{c.mask, c.colour});
        EXPECT_EQ(h.state.displayModeMask, c.wantMask) << c.name;
        EXPECT_EQ(h.state.colourQuality, c.wantColour) << c.name;
        EXPECT_EQ(h.saves, c.saves) << c.name;
        // The display is shared by the cases and records no switch, because confirming the
        // settings stores them without changing the screen mode.
        EXPECT_TRUE(display.switches.empty()) << c.name;
    }
}

TEST(DisplaySettingForm, CheckBoxesShowTheTableInLandscape) {
    EXPECT_EQ(panel::ModeCheckLabel(0), "640 x 480");
    EXPECT_EQ(panel::ModeCheckLabel(4), "1024 x 600");
    EXPECT_EQ(panel::ModeCheckLabel(9), "1280 x 1024");
    EXPECT_EQ(panel::ModeCheckLabel(17), "2048 x 1536");
    // Indexes on either side of the table, 18 and -1, give an empty text.
    EXPECT_EQ(panel::ModeCheckLabel(18), "");
    EXPECT_EQ(panel::ModeCheckLabel(-1), "");
}

TEST(DisplaySettingForm, ColourListSelectsTheStoredQualityOrTheFirst) {
    struct Case {
        uint32_t colour;
        int selected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {0x7FFFFFFF, 0}};
    // The stored quality is itself the list index. Values with no entry, such as 3, select the
    // first one.
    for (const Case& c : cases) EXPECT_EQ(panel::ColourListSelection(c.colour), c.selected);
    EXPECT_STREQ(panel::kColourQualityNames[0], "Highest (32 bit)");
    EXPECT_STREQ(panel::kColourQualityNames[1], "Medium (16 bit)");
    EXPECT_STREQ(panel::kColourQualityNames[2], "No change");
}

}  // namespace
