// The control panel's icons: the program (and notification-area) icon and
// the pictures of its six icon buttons. Each glyph is drawn on a 32-unit
// grid and rendered at 32 and 16 pixels.
#include <functional>
#include <string>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr Rgb kInk{40, 44, 52};
constexpr Rgb kSteel{120, 130, 145};
constexpr Rgb kPale{225, 232, 240};
constexpr Rgb kBlue{40, 110, 200};
constexpr Rgb kSky{150, 200, 245};
constexpr Rgb kGreen{40, 170, 70};
constexpr Rgb kRed{210, 45, 40};
constexpr Rgb kAmber{240, 170, 30};

// Draws on a transparent square of `size` pixels with coordinates given on a
// 32-unit grid.
class Glyph {
public:
    explicit Glyph(int size) : c_(size, size, kWhite), size_(size) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) c_.setTransparent(x, y);
    }
    int P(int v) const { return v * size_ / 32; }
    double D(double v) const { return v * size_ / 32.0; }
    void Box(int x0, int y0, int x1, int y1, Rgb c) { c_.fillRect(P(x0), P(y0), P(x1), P(y1), c); }
    void Frame(int x0, int y0, int x1, int y1, Rgb c) { c_.frameRect(P(x0), P(y0), P(x1), P(y1), c); }
    void Line(int x0, int y0, int x1, int y1, Rgb c) { c_.line(P(x0), P(y0), P(x1), P(y1), c); }
    void Disc(double cx, double cy, double r, Rgb c) { c_.disc(D(cx), D(cy), D(r), c); }
    void Ring(double cx, double cy, double r0, double r1, Rgb c) { c_.ring(D(cx), D(cy), D(r0), D(r1), c); }
    // Text only where it stays legible (the 32-pixel picture).
    void Text(int x, int y, const char* s, Rgb c) {
        if (size_ >= 32) c_.text(x, y, s, c);
    }
    const Canvas& canvas() const { return c_; }

private:
    Canvas c_;
    int size_;
};

using Drawing = std::function<void(Glyph&)>;

bool WriteGlyphIcon(const std::string& path, const Drawing& draw) {
    Glyph big(32), small(16);
    draw(big);
    draw(small);
    return WriteIco(path, {big.canvas(), small.canvas()});
}

// The notebook: a screen with a blue picture above a keyboard base.
void Notebook(Glyph& g) {
    g.Box(4, 4, 27, 21, kInk);
    g.Box(6, 6, 25, 19, kBlue);
    g.Box(8, 8, 17, 12, kSky);
    g.Box(1, 22, 30, 27, kSteel);
    g.Frame(1, 22, 30, 27, kInk);
    g.Line(5, 24, 26, 24, kPale);
    g.Box(12, 26, 19, 27, kInk);
}

// Touch calibration: a target under a stylus tip.
void Calibrate(Glyph& g) {
    g.Ring(16, 16, 11, 13.5, kRed);
    g.Ring(16, 16, 5, 7.5, kRed);
    g.Disc(16, 16, 2.5, kRed);
    g.Line(16, 0, 16, 31, kInk);
    g.Line(0, 16, 31, 16, kInk);
}

// The camera: a body with a lens and a flash.
void Camera(Glyph& g) {
    g.Box(2, 9, 29, 27, kInk);
    g.Box(4, 11, 27, 25, kSteel);
    g.Box(10, 5, 19, 9, kInk);
    g.Box(22, 12, 26, 14, kAmber);
    g.Disc(16, 18, 7, kInk);
    g.Disc(16, 18, 5, kBlue);
    g.Disc(14.5, 16.5, 1.8, kSky);
}

// The battery meter: a cell three quarters full.
void Battery(Glyph& g) {
    g.Box(2, 9, 27, 23, kInk);
    g.Box(28, 13, 30, 19, kInk);
    g.Box(4, 11, 25, 21, kPale);
    g.Box(5, 12, 19, 20, kGreen);
}

// The clock: a face with hands at ten past ten.
void Clock(Glyph& g) {
    g.Disc(16, 17, 13.5, kInk);
    g.Disc(16, 17, 11.5, kPale);
    for (int i = 0; i < 4; ++i) {
        const int x = i == 1 ? 26 : i == 3 ? 5 : 16;
        const int y = i == 0 ? 7 : i == 2 ? 27 : 17;
        g.Box(x - 1, y - 1, x, y, kInk);
    }
    g.Line(16, 17, 22, 12, kInk);
    g.Line(16, 17, 10, 12, kInk);
    g.Line(16, 17, 16, 24, kRed);
    g.Disc(16, 17, 1.5, kRed);
    g.Box(13, 1, 19, 3, kInk);
}

// The function-key map: a keyboard with an "Fn" key.
void Keyboard(Glyph& g) {
    g.Box(1, 7, 30, 26, kInk);
    g.Box(2, 8, 29, 25, kSteel);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            const int x = 4 + col * 4, y = 10 + row * 5;
            if (row < 2 && col < 3) continue;  // room for the Fn key
            g.Box(x, y, x + 2, y + 3, kPale);
        }
    g.Box(8, 20, 23, 23, kPale);
    g.Box(3, 9, 14, 18, kBlue);
    g.Text(4, 11, "Fn", kWhite);
}

// Display settings: a monitor on its stand.
void Display(Glyph& g) {
    g.Box(2, 3, 29, 22, kInk);
    g.Box(4, 5, 27, 20, kBlue);
    g.Line(5, 18, 12, 11, kSky);
    g.Line(12, 11, 17, 16, kSky);
    g.Line(17, 16, 26, 7, kSky);
    g.Box(13, 23, 18, 26, kSteel);
    g.Box(8, 27, 23, 29, kInk);
}

}  // namespace

bool WritePanelArt(const std::string& outDir) {
    const struct {
        const char* file;
        Drawing draw;
    } icons[] = {
        {"panel.ico", Notebook},    {"calibrate.ico", Calibrate}, {"camera.ico", Camera},
        {"battery.ico", Battery},   {"timer.ico", Clock},         {"fnkeys.ico", Keyboard},
        {"display.ico", Display},
    };
    for (const auto& icon : icons)
        if (!WriteGlyphIcon(outDir + "/" + icon.file, icon.draw)) return false;
    return true;
}

}  // namespace resgen
