/*
 * Checks how an indicator kind and a hardware state turn into a picture number and optional texts,
 * without any window or timer. Each test fills a HardwareState, passes it to OsdContentFor and
 * compares the returned content. Stored values may carry a set flag, added by WithSetFlag, which
 * must not influence the result. The table of two-state kinds is shared by three tests, so a new
 * row there is checked for its values, its independence from the other fields and its pictures
 * being loaded.
 */
#include "panel/controls/osd/OsdContent.h"

#include <gtest/gtest.h>

#include <set>

using panel::HardwareState;
using panel::OsdContentFor;
using panel::OsdKind;
using panel::WithSetFlag;

namespace {

// The field each two-state kind looks at, and its two pictures.
struct TwoState {
    OsdKind kind;
    uint32_t HardwareState::*field;
    int whenOne;
    int otherwise;
};
// Order within a row matters: the picture for 1 comes first. Volume, for example, gives 162 when
// muted is 1 and 161 when it is 0.
const TwoState kTwoState[] = {
    {panel::OsdLan, &HardwareState::lanPower, 139, 140},
    {panel::OsdBluetooth, &HardwareState::bluetoothPower, 141, 142},
    {panel::OsdWan, &HardwareState::wanPower, 145, 146},
    {panel::OsdCamera, &HardwareState::cameraPower, 143, 144},
    {panel::OsdVolume, &HardwareState::muted, 162, 161},
    {panel::OsdSpeedMode, &HardwareState::speedMode, 163, 164},
    {panel::OsdLanPowerMode, &HardwareState::lanPowerMode, 170, 169},
};

TEST(OsdContent, TwoStateKindsChooseByTheValueIgnoringTheSetFlag) {
    for (const TwoState& t : kTwoState) {
        // Only exactly 1 selects the first picture once the flag is removed. A stored 2, or 5 with
        // the flag, is non-zero but still gives the other picture, so a plain truth test on the
        // field would fail here.
        struct Case {
            uint32_t stored;
            int picture;
        } cases[] = {{1, t.whenOne},
                     {WithSetFlag(1), t.whenOne},
                     {0, t.otherwise},
                     {WithSetFlag(0), t.otherwise},
                     {2, t.otherwise},
                     {WithSetFlag(5), t.otherwise}};
        for (const Case& c : cases) {
            HardwareState s;
            s.*(t.field) = c.stored;
            EXPECT_EQ(OsdContentFor(t.kind, s).picture, c.picture)
                << "kind " << t.kind << " stored " << c.stored;
        }
    }
}

TEST(OsdContent, EachKindLooksOnlyAtItsOwnField) {
    for (const TwoState& t : kTwoState) {
        HardwareState all;
        for (const TwoState& other : kTwoState) all.*(other.field) = 1;
        // With the other fields at 1 and this one at 0, reading a neighbour's field by mistake
        // would return the first picture instead of the second.
        all.*(t.field) = 0;
        EXPECT_EQ(OsdContentFor(t.kind, all).picture, t.otherwise) << t.kind;
    }
}

TEST(OsdContent, TextsFollowTheKind) {
    HardwareState s;
    s.volumePercent = 37;
    // Leaves out volume and resolution, which do carry a text and are checked by name below, and 4
    // and 8, which have no picture.
    for (int k : {0, 1, 2, 3, 6, 7, 9}) {
        const panel::OsdContent c = OsdContentFor(static_cast<OsdKind>(k), s);
        EXPECT_FALSE(c.resolutionText) << k;
        EXPECT_FALSE(c.percentText) << k;
    }
    const panel::OsdContent volume = OsdContentFor(panel::OsdVolume, s);
    EXPECT_FALSE(volume.resolutionText);
    EXPECT_TRUE(volume.percentText);
    EXPECT_EQ(volume.percent, "37%");
    const panel::OsdContent resolution = OsdContentFor(panel::OsdResolution, s);
    EXPECT_TRUE(resolution.resolutionText);
    EXPECT_FALSE(resolution.percentText);
    EXPECT_EQ(resolution.picture, 158);
}

TEST(OsdContent, VolumePercentIsTheValueWithoutTheSetFlag) {
    struct Case {
        uint32_t volume;
        const char* text;
    } cases[] = {{0, "0%"}, {100, "100%"}, {WithSetFlag(55), "55%"}};
    for (const Case& c : cases) {
        HardwareState s;
        s.volumePercent = c.volume;
        EXPECT_EQ(OsdContentFor(panel::OsdVolume, s).percent, c.text);
    }
}

// Levels 6 and 7 sit on either side of a picture change, 147 to 148, and 156 is the top level used
// here. The last row repeats 6 without the flag and expects the same picture.
TEST(OsdContent, BrightnessPictureFromTheStoredLevel) {
    struct Case {
        uint32_t level;
        int picture;
    } cases[] = {{WithSetFlag(6), 147}, {WithSetFlag(7), 148}, {WithSetFlag(43), 152},
                 {WithSetFlag(156), 157}, {6, 147}};
    for (const Case& c : cases) {
        HardwareState s;
        s.brightnessLevel = c.level;
        EXPECT_EQ(OsdContentFor(panel::OsdBrightness, s).picture, c.picture) << c.level;
    }
}

TEST(OsdContent, UnassignedKindsHaveNoPicture) {
    // Covers negative numbers, gaps between the assigned kinds and numbers beyond them. Picture 0
    // is the mark for nothing to show.
    for (int k : {-1, 4, 8, 11, 100, -7}) {
        const panel::OsdContent c = OsdContentFor(static_cast<OsdKind>(k), HardwareState{});
        EXPECT_EQ(c.picture, 0) << k;
        EXPECT_FALSE(c.resolutionText);
        EXPECT_FALSE(c.percentText);
    }
}

TEST(OsdContent, EveryPictureShownIsOneThatIsLoaded) {
    // A set drops duplicates, so the 28 counts distinct picture numbers.
    const std::set<int> loaded(panel::kOsdPictureIds.begin(), panel::kOsdPictureIds.end());
    EXPECT_EQ(loaded.size(), 28u);
    // Walks the whole brightness range, so no level between the sampled ones can pick a picture
    // that was not loaded.
    for (int level = 0; level <= 156; ++level)
        EXPECT_EQ(loaded.count(panel::BrightnessPicture(level)), 1u) << level;
    for (const TwoState& t : kTwoState) {
        EXPECT_EQ(loaded.count(t.whenOne), 1u);
        EXPECT_EQ(loaded.count(t.otherwise), 1u);
    }
    EXPECT_EQ(loaded.count(panel::kPictureResolution), 1u);
}

}  // namespace
