/*
 * Keeps a raster as two row-major arrays of equal length, one of colours and one of opaque flags.
 * Shapes and text end in set(), which drops pixels outside the canvas, so callers may draw partly
 * off the edge. Later drawing replaces earlier drawing, and painting a transparent pixel makes it
 * opaque again.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Font5x7.h"

namespace resgen {

Canvas::Canvas(int width, int height, Rgb fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill),
      alpha_(static_cast<size_t>(width) * height, true) {}

void Canvas::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
    alpha_[static_cast<size_t>(y) * w_ + x] = true;
}

void Canvas::setTransparent(int x, int y) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    alpha_[static_cast<size_t>(y) * w_ + x] = false;
}

// Both corners are inclusive, so x0 == x1 fills one column; reversed corners fill nothing.
void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) set(x, y, c);
}

void Canvas::frameRect(int x0, int y0, int x1, int y1, Rgb c) {
    line(x0, y0, x1, y0, c);
    line(x0, y1, x1, y1, c);
    line(x0, y0, x0, y1, c);
    line(x1, y0, x1, y1, c);
}

// Bresenham's algorithm with both ends drawn. Both tests use the same e2, so one pass can step
// diagonally: (0,0) to (2,1) visits (1,1) on the way.
void Canvas::line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The inner radius is negative because ring() excludes d == rInner; with 0, a pixel centred
// exactly on (cx, cy) would stay unpainted.
void Canvas::disc(double cx, double cy, double r, Rgb c) { ring(cx, cy, -1.0, r, c); }

void Canvas::ring(double cx, double cy, double rInner, double rOuter, Rgb c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= rOuter && d > rInner) set(x, y, c);
        }
}

void Canvas::clipToDisc(double cx, double cy, double r) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > r) setTransparent(x, y);
}

int Canvas::text(int x, int y, const char* s, Rgb c, int scale) {
    int cx = x;
    for (; *s; ++s) {
        const uint8_t* glyph = Glyph5x7(*s);
        // Bit 0x10 is the leftmost of five columns.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph[row] & (0x10 >> col))
                    fillRect(cx + col * scale, y + row * scale, cx + col * scale + scale - 1,
                             y + row * scale + scale - 1, c);
        cx += 6 * scale;
    }
    return cx - x;
}

int Canvas::textWidth(const char* s, int scale) {
    const int n = static_cast<int>(std::strlen(s));
    // Leaves out the gap after the last glyph, which text() counts: two characters at scale 2 give
    // 22 here, 24 there.
    return n == 0 ? 0 : (n * 6 - 1) * scale;
}

Canvas Canvas::scaled(int width, int height) const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x * w_ / width, sy = y * h_ / height;
            out.set(x, y, at(sx, sy));
            // Must follow set(), which marks the pixel opaque.
            if (!opaque(sx, sy)) out.setTransparent(x, y);
        }
    return out;
}

}  // namespace resgen
