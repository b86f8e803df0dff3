// Where the calibration screen draws: the 16 x 16 grid over the client area,
// the four targets on its grid points and the hit test of a touch.
#pragma once
#include <array>
#include <optional>

namespace calibration {

// The client area is divided into kGridCount x kGridCount cells, so there
// are kGridCount + 1 lines each way.
constexpr int kGridCount = 16;
constexpr int kGridLineCount = kGridCount + 1;
// A touch counts when it is at most this far from the target on both axes.
constexpr int kHitTolerance = 2;
// Side of the target pictures and of the square cleared behind them.
constexpr int kTargetSize = 48;
constexpr int kTargetHalf = kTargetSize / 2;
// Half-width of the gap the animation's grid redraw leaves around the
// centre lines, where the version text sits.
constexpr int kCentreGap = 50;
// Targets shown before the sequence ends.
constexpr int kTargetCount = 4;

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

// A line from `from` to `to`, drawn the way the platform draws one (the end
// point itself left out).
struct Segment {
    Point from;
    Point to;
    bool operator==(const Segment& o) const { return from == o.from && to == o.to; }
};

// Offset of grid line `i` (0..kGridCount) along an extent: (i * extent) / N,
// truncated.
int GridLine(int i, int extent);
std::array<int, kGridLineCount> GridLines(int extent);

// The whole grid: the vertical lines left to right, then the horizontal
// lines top to bottom, each across the full client area.
using FullGrid = std::array<Segment, 2 * kGridLineCount>;
FullGrid GridSegments(Size client);

// The grid redrawn by the animation: every vertical line in two pieces, above
// and below the band of +-kCentreGap around the horizontal centre, then every
// horizontal line in two pieces, left and right of the band around the
// vertical centre.
using GappedGrid = std::array<Segment, 4 * kGridLineCount>;
GappedGrid GapGridSegments(Size client);

// Centre of target `index` (0 top left, 1 top right, 2 bottom right,
// 3 bottom left: one grid cell in from the corners); nothing for any other
// index.
std::optional<Point> TargetPosition(int index, Size client);

// True when `touch` lies within kHitTolerance of `target` on both axes.
bool IsHit(Point target, Point touch);

}  // namespace calibration
