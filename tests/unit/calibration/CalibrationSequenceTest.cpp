#include "calibration/CalibrationSequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace calibration {
namespace {

using Kind = TickAction::Kind;

constexpr Size kSmall{800, 480};

TEST(TargetAnimation, StartsWithTheClearStepAndCyclesThroughTheTable) {
    TargetAnimation a;
    std::vector<int> seen;
    for (int i = 0; i < 15; ++i) {
        seen.push_back(a.bitmap());
        a.Advance();
    }
    const std::vector<int> expected{134, 135, 129, 130, 131, 132, 133, 134,
                                    135, 129, 130, 131, 132, 133, 134};
    EXPECT_EQ(seen, expected);
}

TEST(TargetAnimation, RestartGoesBackToTheClearStepFromAnyStep) {
    for (int advance = 0; advance < kStepCount; ++advance) {
        TargetAnimation a;
        for (int i = 0; i < advance; ++i) a.Advance();
        a.Restart();
        EXPECT_EQ(a.step(), kClearStep) << advance;
        EXPECT_EQ(a.bitmap(), kClearBitmap);
    }
}

// Runs `ticks` ticks and returns what each one asked for.
std::vector<TickAction> RunTicks(CalibrationSequence& s, int ticks, Size client = kSmall) {
    std::vector<TickAction> actions;
    for (int i = 0; i < ticks; ++i) actions.push_back(s.Tick(client));
    return actions;
}

TEST(CalibrationSequence, TicksClearThenDrawTheSixPicturesAtTheFirstTarget) {
    CalibrationSequence s;
    const auto actions = RunTicks(s, 8);
    struct Expected {
        Kind kind;
        int bitmap;
    } expected[] = {
        {Kind::ClearTarget, 134}, {Kind::DrawPicture, 135}, {Kind::DrawPicture, 129},
        {Kind::DrawPicture, 130}, {Kind::DrawPicture, 131}, {Kind::DrawPicture, 132},
        {Kind::DrawPicture, 133}, {Kind::ClearTarget, 134},
    };
    for (size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i].kind, expected[i].kind);
        EXPECT_EQ(actions[i].bitmap, expected[i].bitmap);
        EXPECT_EQ(actions[i].target, (Point{50, 30}));
    }
    EXPECT_EQ(s.targetIndex(), 0);
}

TEST(CalibrationSequence, TargetFollowsTheClientSizeOfEachTick) {
    CalibrationSequence s;
    EXPECT_EQ(s.Tick(Size{800, 480}).target, (Point{50, 30}));
    EXPECT_EQ(s.Tick(Size{1024, 600}).target, (Point{64, 37}));
    EXPECT_EQ(s.target(), (Point{64, 37}));
}

TEST(CalibrationSequence, TouchesAcceptedOnlyWithinTwoPixels) {
    struct Case {
        Point touch;
        bool accepted;
    } cases[] = {
        {{52, 32}, true}, {{48, 28}, true}, {{50, 30}, true},
        {{53, 30}, false}, {{50, 33}, false}, {{47, 27}, false}, {{750, 30}, false},
    };
    for (const Case& c : cases) {
        CalibrationSequence s;
        RunTicks(s, 3);
        const TouchResult r = s.Touch(c.touch);
        EXPECT_EQ(r.accepted, c.accepted) << c.touch.x << "," << c.touch.y;
        EXPECT_FALSE(r.finished);
        EXPECT_EQ(s.targetIndex(), c.accepted ? 1 : 0);
        // A miss leaves the animation alone; a hit restarts it with a clear.
        EXPECT_EQ(s.step(), c.accepted ? kClearStep : 2);
    }
}

TEST(CalibrationSequence, NothingIsHitBeforeTheFirstTargetIsShown) {
    CalibrationSequence s;
    for (Point p : {Point{0, 0}, Point{2, 2}, Point{50, 30}}) {
        EXPECT_FALSE(s.Touch(p).accepted) << p.x << "," << p.y;
    }
    EXPECT_EQ(s.targetIndex(), 0);
    EXPECT_FALSE(s.target().has_value());
}

TEST(CalibrationSequence, FourAcceptedTouchesVisitTheCornersClockwiseAndFinish) {
    CalibrationSequence s;
    const Point corners[] = {{50, 30}, {750, 30}, {750, 450}, {50, 450}};
    for (int index = 0; index < kTargetCount; ++index) {
        SCOPED_TRACE(index);
        const auto actions = RunTicks(s, 2);
        // The first tick after a target change clears the new square.
        EXPECT_EQ(actions[0].kind, Kind::ClearTarget);
        EXPECT_EQ(actions[0].target, corners[index]);
        EXPECT_EQ(actions[1].bitmap, 135);
        const TouchResult r = s.Touch(Point{corners[index].x + 1, corners[index].y - 2});
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(r.finished, index == kTargetCount - 1);
        EXPECT_EQ(s.targetIndex(), index + 1);
    }
    EXPECT_TRUE(s.finished());
    // The end state is never shown: the next tick only asks to finish.
    EXPECT_EQ(s.Tick(kSmall).kind, Kind::Finish);
    EXPECT_EQ(s.Touch(Point{50, 450}).accepted, false);
    EXPECT_EQ(s.targetIndex(), kTargetCount);
}

TEST(CalibrationSequence, OldTargetStillCountsUntilTheNextTick) {
    CalibrationSequence s;
    RunTicks(s, 1);
    EXPECT_TRUE(s.Touch(Point{50, 30}).accepted);
    // No tick yet: the target position is still the first corner's.
    EXPECT_EQ(s.target(), (Point{50, 30}));
    EXPECT_FALSE(s.Touch(Point{750, 30}).accepted);
    EXPECT_TRUE(s.Touch(Point{51, 31}).accepted);
    EXPECT_EQ(s.targetIndex(), 2);
    EXPECT_EQ(s.Tick(kSmall).target, (Point{750, 450}));
}

TEST(CalibrationSequence, MissesNeverMoveTheSequence) {
    CalibrationSequence s;
    RunTicks(s, 4);
    for (int y = -40; y <= 520; y += 7)
        for (int x = -40; x <= 840; x += 11)
            if (!IsHit(Point{50, 30}, Point{x, y})) {
                EXPECT_FALSE(s.Touch(Point{x, y}).accepted) << x << "," << y;
            }
    EXPECT_EQ(s.targetIndex(), 0);
    EXPECT_EQ(s.step(), (kClearStep + 4) % kStepCount);
}

}  // namespace
}  // namespace calibration
