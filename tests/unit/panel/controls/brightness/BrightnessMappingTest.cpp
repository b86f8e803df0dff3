/*
 * Checks the conversions between slider positions 0 to 100 and brightness levels 6 to 156, in both
 * directions. Several low positions share one level, so the way back has to settle on one of them,
 * and the tests pin down which. The range rule for reported levels and the choice of picture are
 * checked as well.
 */
#include "panel/controls/brightness/BrightnessMapping.h"

#include <gtest/gtest.h>

#include "panel/controls/osd/OsdContent.h"

namespace {

TEST(BrightnessMapping, MultiplesOfTenMapToTheTableAndBack) {
    // The index is the position divided by ten. The steps grow from 1 at the dark end to 29 at the
    // bright end, so the mapping is not one straight line.
    const int levels[11] = {6, 7, 12, 19, 30, 43, 60, 79, 102, 127, 156};
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(panel::BrightnessFromSlider(n * 10), levels[n]) << n * 10;
        EXPECT_EQ(panel::SliderFromBrightness(levels[n]), n * 10) << levels[n];
    }
}

TEST(BrightnessMapping, LowPositionsShareLevelsAndLevelSevenShowsAsTen) {
    for (int p = 0; p <= 8; ++p) EXPECT_EQ(panel::BrightnessFromSlider(p), 6) << p;
    for (int p = 9; p <= 11; ++p) EXPECT_EQ(panel::BrightnessFromSlider(p), 7) << p;
    EXPECT_EQ(panel::SliderFromBrightness(6), 0);
    EXPECT_EQ(panel::SliderFromBrightness(7), 10);
    EXPECT_EQ(panel::BrightnessFromSlider(12), 8);
    EXPECT_EQ(panel::SliderFromBrightness(8), 12);
}

// Every slider position gives a level in 6..156 that maps back to the
// smallest position with that level (9 shows as 10), and that position maps
// to the same level and back to itself.
TEST(BrightnessMapping, AllPositionsRoundTrip) {
    int previousLevel = 0;
    for (int p = 0; p <= 100; ++p) {
        const int level = panel::BrightnessFromSlider(p);
        ASSERT_GE(level, 6) << p;
        ASSERT_LE(level, 156) << p;
        // Levels must not fall as the position rises, which keeps positions with the same level
        // next to each other.
        ASSERT_GE(level, previousLevel) << p;
        previousLevel = level;
        const int back = panel::SliderFromBrightness(level);
        EXPECT_EQ(panel::BrightnessFromSlider(back), level) << p;
        EXPECT_EQ(panel::SliderFromBrightness(panel::BrightnessFromSlider(back)), back) << p;
        if (p == 9) {
            EXPECT_EQ(back, 10);
        } else {
            EXPECT_LE(back, p) << p;
            // When the way back lands lower, the left neighbour must share the level. Applied at
            // each position in turn, this covers the whole run down to back.
            if (back < p) {
                EXPECT_EQ(panel::BrightnessFromSlider(p - 1), level) << p;
            }
        }
    }
}

TEST(BrightnessMapping, DefaultIsHalfWay) { EXPECT_EQ(panel::kDefaultBrightnessLevel, 43); }

TEST(BrightnessMapping, AnyLevelGivesAPositionInRange) {
    // Stored levels may be anything up to 156 (3 is accepted from the file),
    // and a caller may pass nonsense.
    struct Case {
        // Levels beyond either end are clamped: 157 shows as 100 and -100000 as 0.
        int level;
        int position;
    } cases[] = {{0, 0}, {3, 0}, {5, 0}, {156, 100}, {157, 100}, {100000, 100}, {-100000, 0}};
    for (const Case& c : cases) EXPECT_EQ(panel::SliderFromBrightness(c.level), c.position) << c.level;
}

TEST(BrightnessMapping, ReportableLevelsAreSixTo156) {
    for (int level : {6, 7, 43, 156}) EXPECT_TRUE(panel::IsReportableLevel(level)) << level;
    for (int level : {-1, 0, 5, 157, 255}) EXPECT_FALSE(panel::IsReportableLevel(level)) << level;
}

TEST(BrightnessMapping, PictureFollowsTheShownPositionInTens) {
    struct Case {
        // The picture is 147 plus the shown position in whole tens: level 42 shows below 50 and
        // gives 151, level 43 shows as 50 and gives 152. Level 155 already shows as 100, hence
        // 157.
        int level;
        int picture;
    } cases[] = {{3, 147}, {6, 147}, {7, 148}, {11, 148}, {12, 149}, {42, 151},
                 {43, 152}, {127, 156}, {153, 156}, {155, 157}, {156, 157}};
    for (const Case& c : cases) EXPECT_EQ(panel::BrightnessPicture(c.level), c.picture) << c.level;
}

}  // namespace
