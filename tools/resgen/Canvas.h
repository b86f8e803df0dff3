// A small RGB raster with the drawing primitives our generated artwork needs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace resgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = kWhite);
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    // Per-pixel opacity for icons (true = opaque). Starts all opaque.
    bool opaque(int x, int y) const { return alpha_[static_cast<size_t>(y) * w_ + x]; }

    void set(int x, int y, Rgb c);
    void setTransparent(int x, int y);
    void fillRect(int x0, int y0, int x1, int y1, Rgb c);   // inclusive bounds
    void frameRect(int x0, int y0, int x1, int y1, Rgb c);  // one-pixel outline
    void line(int x0, int y0, int x1, int y1, Rgb c);
    // Filled disc, and ring between two radii (centre may be fractional).
    void disc(double cx, double cy, double r, Rgb c);
    void ring(double cx, double cy, double rInner, double rOuter, Rgb c);
    // Makes every pixel outside the disc transparent.
    void clipToDisc(double cx, double cy, double r);
    // Text in a 5x7 pixel font scaled by `scale`; returns the width drawn.
    int text(int x, int y, const char* s, Rgb c, int scale = 1);
    static int textWidth(const char* s, int scale = 1);
    // Scaled copy (nearest neighbour).
    Canvas scaled(int width, int height) const;

private:
    int w_, h_;
    std::vector<Rgb> px_;
    std::vector<bool> alpha_;
};

}  // namespace resgen
