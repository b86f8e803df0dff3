#include "calibration/CalibrationGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace calibration {
namespace {

TEST(CalibrationGrid, LinesOnTheTwoScreensTruncate) {
    struct Case {
        int extent;
        std::array<int, kGridLineCount> lines;
    } cases[] = {
        {800, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800}},
        {480, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390, 420, 450, 480}},
        {1024, {0, 64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 768, 832, 896, 960, 1024}},
        // 600 / 16 = 37.5: products first, then truncation.
        {600, {0, 37, 75, 112, 150, 187, 225, 262, 300, 337, 375, 412, 450, 487, 525, 562, 600}},
        {15, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(GridLines(c.extent), c.lines) << c.extent;
}

TEST(CalibrationGrid, FullGridSpansTheClientArea) {
    const Size client{800, 480};
    const FullGrid grid = GridSegments(client);
    // Vertical lines first, left to right, top to bottom edge.
    EXPECT_EQ(grid[0], (Segment{{0, 0}, {0, 480}}));
    EXPECT_EQ(grid[1], (Segment{{50, 0}, {50, 480}}));
    EXPECT_EQ(grid[16], (Segment{{800, 0}, {800, 480}}));
    // Then the horizontal lines, top to bottom, left to right edge.
    EXPECT_EQ(grid[17], (Segment{{0, 0}, {800, 0}}));
    EXPECT_EQ(grid[18], (Segment{{0, 30}, {800, 30}}));
    EXPECT_EQ(grid[33], (Segment{{0, 480}, {800, 480}}));
}

TEST(CalibrationGrid, RedrawLeavesABandAroundTheCentreLines) {
    struct Case {
        Size client;
        int gapLeft, gapRight;  // x left out on horizontal lines
        int gapTop, gapBottom;  // y left out on vertical lines
    } cases[] = {
        {{800, 480}, 350, 450, 190, 290},
        {{1024, 600}, 462, 562, 250, 350},
        {{801, 481}, 350, 450, 190, 290},  // odd sizes: the half truncates
    };
    for (const Case& c : cases) {
        const GappedGrid grid = GapGridSegments(c.client);
        const auto xs = GridLines(c.client.width);
        const auto ys = GridLines(c.client.height);
        for (int i = 0; i < kGridLineCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(grid[2 * i], (Segment{{xs[i], 0}, {xs[i], c.gapTop}}));
            EXPECT_EQ(grid[2 * i + 1], (Segment{{xs[i], c.gapBottom}, {xs[i], c.client.height}}));
            const int h = 2 * kGridLineCount + 2 * i;
            EXPECT_EQ(grid[h], (Segment{{0, ys[i]}, {c.gapLeft, ys[i]}}));
            EXPECT_EQ(grid[h + 1], (Segment{{c.gapRight, ys[i]}, {c.client.width, ys[i]}}));
        }
    }
}

TEST(CalibrationGrid, RedrawnLinesStillCrossAtEveryTarget) {
    for (Size client : {Size{800, 480}, Size{1024, 600}, Size{640, 480}}) {
        const GappedGrid grid = GapGridSegments(client);
        for (int index = 0; index < kTargetCount; ++index) {
            const Point t = *TargetPosition(index, client);
            auto covers = [&](const Segment& s) {
                if (s.from.x == s.to.x)
                    return s.from.x == t.x && s.from.y <= t.y - kTargetHalf &&
                           s.to.y >= t.y + kTargetHalf;
                return s.from.y == t.y && s.from.x <= t.x - kTargetHalf &&
                       s.to.x >= t.x + kTargetHalf;
            };
            const auto crossing = std::count_if(grid.begin(), grid.end(), covers);
            EXPECT_EQ(crossing, 2) << client.width << "x" << client.height << " target " << index;
        }
    }
}

TEST(CalibrationTargets, ClockwiseFromTopLeftOneCellIn) {
    struct Case {
        Size client;
        Point targets[kTargetCount];
    } cases[] = {
        {{800, 480}, {{50, 30}, {750, 30}, {750, 450}, {50, 450}}},
        {{1024, 600}, {{64, 37}, {960, 37}, {960, 562}, {64, 562}}},
        {{640, 480}, {{40, 30}, {600, 30}, {600, 450}, {40, 450}}},
        {{31, 17}, {{1, 1}, {29, 1}, {29, 15}, {1, 15}}},
    };
    for (const Case& c : cases) {
        for (int index = 0; index < kTargetCount; ++index) {
            const auto p = TargetPosition(index, c.client);
            ASSERT_TRUE(p.has_value()) << index;
            EXPECT_EQ(*p, c.targets[index]) << c.client.width << "x" << c.client.height
                                             << " target " << index;
        }
    }
}

TEST(CalibrationTargets, NoPositionPastTheLastTarget) {
    for (int index : {4, 5, -1, 1000})
        EXPECT_FALSE(TargetPosition(index, Size{800, 480}).has_value()) << index;
}

TEST(CalibrationHitTest, TwoPixelsOnBothAxes) {
    const Point target{50, 30};
    struct Case {
        Point touch;
        bool hit;
    } cases[] = {
        {{50, 30}, true},   {{52, 32}, true},   {{48, 28}, true},   {{52, 28}, true},
        {{48, 32}, true},   {{53, 30}, false},  {{47, 30}, false},  {{50, 33}, false},
        {{50, 27}, false},  {{53, 33}, false},  {{52, 33}, false},  {{0, 0}, false},
        {{-32768, -32768}, false}, {{32767, 32767}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHit(target, c.touch), c.hit) << c.touch.x << "," << c.touch.y;
}

TEST(CalibrationHitTest, ExtremeCoordinatesDoNotWrap) {
    EXPECT_FALSE(IsHit(Point{2147483647, 0}, Point{-2147483647 - 1, 0}));
    EXPECT_FALSE(IsHit(Point{-2147483647 - 1, 0}, Point{2147483647, 0}));
    EXPECT_TRUE(IsHit(Point{2147483647, 2147483647}, Point{2147483645, 2147483646}));
}

}  // namespace
}  // namespace calibration
