#include "calibration/CalibrationGeometry.h"

#include <cstdint>

namespace calibration {

namespace {

// Products first, then the truncating division; 64-bit so that no client
// size can overflow the product.
int Scaled(int extent, int numerator) {
    return static_cast<int>(static_cast<int64_t>(extent) * numerator / kGridCount);
}

}  // namespace

int GridLine(int i, int extent) { return Scaled(extent, i); }

std::array<int, kGridLineCount> GridLines(int extent) {
    std::array<int, kGridLineCount> lines{};
    for (int i = 0; i < kGridLineCount; ++i) lines[i] = GridLine(i, extent);
    return lines;
}

FullGrid GridSegments(Size client) {
    FullGrid grid{};
    const auto xs = GridLines(client.width);
    const auto ys = GridLines(client.height);
    for (int i = 0; i < kGridLineCount; ++i)
        grid[i] = Segment{{xs[i], 0}, {xs[i], client.height}};
    for (int j = 0; j < kGridLineCount; ++j)
        grid[kGridLineCount + j] = Segment{{0, ys[j]}, {client.width, ys[j]}};
    return grid;
}

GappedGrid GapGridSegments(Size client) {
    GappedGrid grid{};
    const auto xs = GridLines(client.width);
    const auto ys = GridLines(client.height);
    const int midX = client.width / 2;
    const int midY = client.height / 2;
    size_t n = 0;
    for (int x : xs) {
        grid[n++] = Segment{{x, 0}, {x, midY - kCentreGap}};
        grid[n++] = Segment{{x, midY + kCentreGap}, {x, client.height}};
    }
    for (int y : ys) {
        grid[n++] = Segment{{0, y}, {midX - kCentreGap, y}};
        grid[n++] = Segment{{midX + kCentreGap, y}, {client.width, y}};
    }
    return grid;
}

std::optional<Point> TargetPosition(int index, Size client) {
    const int left = Scaled(client.width, 1);
    const int right = Scaled(client.width, kGridCount - 1);
    const int top = Scaled(client.height, 1);
    const int bottom = Scaled(client.height, kGridCount - 1);
    switch (index) {
    case 0: return Point{left, top};
    case 1: return Point{right, top};
    case 2: return Point{right, bottom};
    case 3: return Point{left, bottom};
    default: return std::nullopt;
    }
}

bool IsHit(Point target, Point touch) {
    // Differences in 64 bits: touch coordinates come from window messages
    // and may be anything a 16-bit field holds.
    const int64_t dx = static_cast<int64_t>(touch.x) - target.x;
    const int64_t dy = static_cast<int64_t>(touch.y) - target.y;
    return dx >= -kHitTolerance && dx <= kHitTolerance && dy >= -kHitTolerance &&
           dy <= kHitTolerance;
}

}  // namespace calibration
