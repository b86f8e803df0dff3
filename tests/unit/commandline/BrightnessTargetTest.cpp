#include "commandline/BrightnessTarget.h"

#include <gtest/gtest.h>

#include "panel/controls/brightness/BrightnessMapping.h"

namespace {

// A percent gives the slider's level; the slider goes to where the panel
// shows that level.
TEST(BrightnessTarget, PercentGivesTheSlidersLevelAtItsOwnPosition) {
    const struct {
        int percent, level, position;
    } cases[] = {
        {0, 6, 0},    {5, 6, 0},     {8, 6, 0},     {9, 7, 10},    {10, 7, 10},  {11, 7, 10},
        {12, 8, 12},  {20, 12, 20},  {30, 19, 30},  {33, 22, 33},  {50, 43, 50}, {55, 51, 55},
        {80, 102, 80}, {99, 153, 99}, {100, 156, 100}, {-5, 6, 0}, {250, 156, 100},
    };
    for (const auto& c : cases) {
        const ctl::SliderTarget target = ctl::TargetForPercent(c.percent);
        EXPECT_EQ(target.level, c.level) << c.percent;
        EXPECT_EQ(target.position, c.position) << c.percent;
    }
}

// For every percent the target is a position whose level is the asked one
// and which the panel's own mapping leaves where it is.
TEST(BrightnessTarget, EveryTargetIsAPositionThePanelKeeps) {
    for (int p = 0; p <= 100; ++p) {
        const ctl::SliderTarget target = ctl::TargetForPercent(p);
        EXPECT_EQ(target.level, panel::BrightnessFromSlider(p)) << p;
        EXPECT_EQ(panel::BrightnessFromSlider(target.position), target.level) << p;
        EXPECT_EQ(panel::SliderFromBrightness(target.level), target.position) << p;
        EXPECT_LE(target.position, p == 9 ? 10 : p) << p;
    }
}

TEST(BrightnessTarget, StepsGoToTheNextTenthAndStopAtTheEnds) {
    const struct {
        int from, up, down;
    } cases[] = {
        {0, 10, 0},   {5, 10, 0},   {9, 10, 0},   {10, 20, 0},  {11, 20, 10}, {50, 60, 40},
        {55, 60, 50}, {90, 100, 80}, {95, 100, 90}, {100, 100, 90}, {-3, 10, 0}, {140, 100, 90},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctl::StepUp(c.from).position, c.up) << c.from;
        EXPECT_EQ(ctl::StepDown(c.from).position, c.down) << c.from;
        EXPECT_EQ(ctl::StepUp(c.from).level, panel::BrightnessFromSlider(c.up)) << c.from;
        EXPECT_EQ(ctl::StepDown(c.from).level, panel::BrightnessFromSlider(c.down)) << c.from;
    }
}

}  // namespace
