// The on-screen display pictures of the control panel: 113x133 pixels, 8-bit
// palette, one symbol and its caption each. The window lays two text lines
// over some of them (the resolution in the upper half of 158, the volume
// percent low in 161 and 162), so those leave that band plain.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {
namespace {

constexpr int kWidth = 113;
constexpr int kHeight = 133;
constexpr double kPi = 3.14159265358979323846;

// The face colour of dialogs, so the window's text lines sit on the picture
// without a visible box.
constexpr Rgb kFace{240, 240, 240};
constexpr Rgb kBorder{46, 72, 112};
constexpr Rgb kInk{32, 32, 40};
constexpr Rgb kMuted{150, 150, 156};
constexpr Rgb kOn{28, 140, 52};
constexpr Rgb kOff{196, 36, 36};
constexpr Rgb kBlue{30, 96, 200};
constexpr Rgb kSun{240, 176, 20};
constexpr Rgb kScreen{250, 250, 250};

// Centre of the symbol area (upper part, above the caption).
constexpr int kCx = kWidth / 2;
constexpr int kCy = 50;

// A line `thickness` pixels wide (square pen).
void ThickLine(Canvas& c, double x0, double y0, double x1, double y1, int thickness, Rgb colour) {
    const double len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        c.fillRect(x + lo, y + lo, x + hi, y + hi, colour);
    }
}

// Part of a ring between two angles, in degrees counter-clockwise from the
// positive x axis (y grows downwards on the canvas).
void Arc(Canvas& c, double cx, double cy, double rInner, double rOuter, double fromDeg,
         double toDeg, Rgb colour) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            const double d = std::hypot(dx, dy);
            if (d <= rInner || d > rOuter) continue;
            double a = std::atan2(dy, dx) * 180 / kPi;
            if (a < fromDeg) a += 360;
            if (a >= fromDeg && a <= toDeg) c.set(x, y, colour);
        }
}

void Cross(Canvas& c, int cx, int cy, int half, Rgb colour) {
    ThickLine(c, cx - half, cy - half, cx + half, cy + half, 5, colour);
    ThickLine(c, cx - half, cy + half, cx + half, cy - half, 5, colour);
}

// Text centred on `y`, at scale 2 when it fits, else 1; returns the height.
int CentredText(Canvas& c, int y, const char* s, Rgb colour, int maxScale = 2) {
    int scale = maxScale;
    while (scale > 1 && Canvas::textWidth(s, scale) > kWidth - 8) --scale;
    c.text((kWidth - Canvas::textWidth(s, scale)) / 2, y, s, colour, scale);
    return 7 * scale;
}

// Background and frame common to every picture.
Canvas Blank() {
    Canvas c(kWidth, kHeight, kFace);
    c.frameRect(0, 0, kWidth - 1, kHeight - 1, kBorder);
    c.frameRect(1, 1, kWidth - 2, kHeight - 2, kBorder);
    c.frameRect(3, 3, kWidth - 4, kHeight - 4, Rgb{200, 206, 216});
    return c;
}

// Caption under the symbol: a name line and, when given, a state word in
// its colour.
void Caption(Canvas& c, const char* name, const char* state = nullptr, Rgb stateColour = kInk) {
    if (!state) {
        CentredText(c, 104, name, kInk);
        return;
    }
    const int nameScale = Canvas::textWidth(name, 2) <= kWidth - 8 ? 2 : 1;
    const int nameY = nameScale == 2 ? 94 : 98;
    CentredText(c, nameY, name, kInk, nameScale);
    CentredText(c, 111, state, stateColour);
}

void Antenna(Canvas& c, Rgb colour) {
    // Mast, base and two pairs of waves.
    ThickLine(c, kCx, kCy - 14, kCx, kCy + 28, 4, colour);
    ThickLine(c, kCx - 12, kCy + 28, kCx + 12, kCy + 28, 4, colour);
    c.disc(kCx + 0.5, kCy - 16.5, 5, colour);
    for (double r : {14.0, 24.0, 34.0}) {
        Arc(c, kCx + 0.5, kCy - 16.5, r - 3, r, -40, 40, colour);
        Arc(c, kCx + 0.5, kCy - 16.5, r - 3, r, 140, 220, colour);
    }
}

void BluetoothRune(Canvas& c, bool on) {
    const Rgb back = on ? kBlue : kMuted;
    // Rounded badge: two discs and a bar.
    c.disc(kCx + 0.5, kCy - 18, 22, back);
    c.disc(kCx + 0.5, kCy + 18, 22, back);
    c.fillRect(kCx - 21, kCy - 18, kCx + 22, kCy + 18, back);
    const int top = kCy - 30, bottom = kCy + 30, left = kCx - 13, right = kCx + 14;
    ThickLine(c, kCx, top, kCx, bottom, 4, kWhite);
    ThickLine(c, kCx, top, right, kCy - 15, 4, kWhite);
    ThickLine(c, right, kCy - 15, left, kCy + 15, 4, kWhite);
    ThickLine(c, kCx, bottom, right, kCy + 15, 4, kWhite);
    ThickLine(c, right, kCy + 15, left, kCy - 15, 4, kWhite);
}

void SignalBars(Canvas& c, Rgb colour) {
    // Four rising bars under a small mast.
    for (int i = 0; i < 4; ++i) {
        const int x0 = kCx - 38 + i * 20, h = 14 + i * 13;
        c.fillRect(x0, kCy + 30 - h, x0 + 13, kCy + 30, colour);
    }
    ThickLine(c, kCx - 40, kCy - 30, kCx - 40, kCy - 6, 3, colour);
    ThickLine(c, kCx - 48, kCy - 30, kCx - 40, kCy - 20, 3, colour);
    ThickLine(c, kCx - 32, kCy - 30, kCx - 40, kCy - 20, 3, colour);
}

void Camera(Canvas& c, Rgb body) {
    c.fillRect(kCx - 40, kCy - 18, kCx + 40, kCy + 26, body);
    c.fillRect(kCx - 16, kCy - 28, kCx + 12, kCy - 18, body);
    c.fillRect(kCx + 24, kCy - 14, kCx + 34, kCy - 8, kScreen);
    c.disc(kCx + 0.5, kCy + 4, 17, kScreen);
    c.disc(kCx + 0.5, kCy + 4, 13, body);
    c.disc(kCx + 0.5, kCy + 4, 7, Rgb{120, 150, 200});
}

// Speaker box and cone, pointing right; centred a little lower for the
// caption above it.
void Speaker(Canvas& c, int cy, Rgb colour) {
    const int left = kCx - 36;
    c.fillRect(left, cy - 10, left + 14, cy + 10, colour);
    for (int x = 0; x <= 20; ++x)
        ThickLine(c, left + 14 + x, cy - 10 - x, left + 14 + x, cy + 10 + x, 1, colour);
}

void SpeakerWaves(Canvas& c, int cy) {
    const double cx = kCx - 2;
    for (double r : {12.0, 22.0, 32.0}) Arc(c, cx, cy + 0.5, r - 4, r, -45, 45, kInk);
}

void Sun(Canvas& c, int cx, int cy) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        ThickLine(c, cx + std::cos(a) * 15, cy + std::sin(a) * 15, cx + std::cos(a) * 22,
                  cy + std::sin(a) * 22, 3, kSun);
    }
    c.disc(cx + 0.5, cy + 0.5, 11, kSun);
}

// Ten level segments below the sun; `filled` of them lit.
void LevelBar(Canvas& c, int filled) {
    const int segment = 9, gap = 1, left = (kWidth - (10 * segment + 9 * gap)) / 2;
    for (int i = 0; i < 10; ++i) {
        const int x0 = left + i * (segment + gap);
        const int h = 6 + i * 2;
        const int bottom = 88;
        if (i < filled) {
            c.fillRect(x0, bottom - h, x0 + segment - 1, bottom, kSun);
        } else {
            c.frameRect(x0, bottom - h, x0 + segment - 1, bottom, kMuted);
        }
    }
}

// A speed gauge: half dial, ticks and a needle at `fraction` (0 left, 1 right).
void Gauge(Canvas& c, double fraction, Rgb needle) {
    const double cx = kCx + 0.5, cy = kCy + 22;
    Arc(c, cx, cy, 38, 44, 0, 180, kInk);
    Arc(c, cx, cy, 30, 37, 0, 60, kOff);
    Arc(c, cx, cy, 30, 37, 120, 180, kOn);
    for (int i = 0; i <= 6; ++i) {
        const double a = kPi * i / 6;
        ThickLine(c, cx + std::cos(a) * 26, cy - std::sin(a) * 26, cx + std::cos(a) * 30,
                  cy - std::sin(a) * 30, 2, kInk);
    }
    const double a = kPi * (1 - fraction);
    ThickLine(c, cx, cy, cx + std::cos(a) * 32, cy - std::sin(a) * 32, 4, needle);
    c.disc(cx, cy, 6, kInk);
}

// A leaf, the sign of the power-saving modes: the lens where two discs
// overlap, pointing up and right, with its midrib.
void Leaf(Canvas& c, int cx, int cy, int r) {
    const double offset = r * 0.3;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const double d1 = std::hypot(x - offset, y - offset);
            const double d2 = std::hypot(x + offset, y + offset);
            if (d1 <= r && d2 <= r) c.set(cx + x, cy + y, kOn);
        }
    ThickLine(c, cx - r * 0.5, cy + r * 0.5, cx + r * 0.4, cy - r * 0.4, 1, kFace);
}

// The field the volume percent is written into (the window's text line sits
// at 101..118, centred across the window).
void PercentPlate(Canvas& c) {
    c.frameRect(22, 97, kWidth - 17, 122, kBorder);
    c.frameRect(23, 98, kWidth - 18, 121, Rgb{200, 206, 216});
}

struct Picture {
    int id;
    Canvas canvas;
};

std::vector<Picture> DrawAll() {
    std::vector<Picture> out;
    auto add = [&out](int id, Canvas c) { out.push_back(Picture{id, std::move(c)}); };

    {
        Canvas c = Blank();
        Antenna(c, kBlue);
        Caption(c, "LAN", "ON", kOn);
        add(139, c);
    }
    {
        Canvas c = Blank();
        Antenna(c, kMuted);
        Cross(c, kCx, kCy, 24, kOff);
        Caption(c, "LAN&Bluetooth", "OFF", kOff);
        add(140, c);
    }
    {
        Canvas c = Blank();
        BluetoothRune(c, true);
        Caption(c, "Bluetooth&LAN", "ON", kOn);
        add(141, c);
    }
    {
        Canvas c = Blank();
        BluetoothRune(c, false);
        Cross(c, kCx, kCy, 24, kOff);
        Caption(c, "Bluetooth", "OFF", kOff);
        add(142, c);
    }
    {
        Canvas c = Blank();
        Camera(c, kInk);
        Caption(c, "CAMERA", "ON", kOn);
        add(143, c);
    }
    {
        Canvas c = Blank();
        Camera(c, kMuted);
        Cross(c, kCx, kCy, 24, kOff);
        Caption(c, "CAMERA", "OFF", kOff);
        add(144, c);
    }
    {
        Canvas c = Blank();
        SignalBars(c, kBlue);
        Caption(c, "WAN", "ON", kOn);
        add(145, c);
    }
    {
        Canvas c = Blank();
        SignalBars(c, kMuted);
        Cross(c, kCx, kCy, 24, kOff);
        Caption(c, "WAN", "OFF", kOff);
        add(146, c);
    }
    for (int n = 0; n <= 10; ++n) {
        Canvas c = Blank();
        Sun(c, kCx, 34);
        LevelBar(c, n);
        char percent[8];
        std::snprintf(percent, sizeof percent, "%d%%", n * 10);
        CentredText(c, 96, "Brightness", kInk, 1);
        CentredText(c, 107, percent, kInk);
        add(147 + n, c);
    }
    {
        // A monitor with a blank screen; the resolution is written across
        // its upper half by the window.
        Canvas c = Blank();
        c.fillRect(5, 10, kWidth - 6, 74, kInk);
        c.fillRect(9, 14, kWidth - 10, 70, kFace);
        c.fillRect(kCx - 6, 75, kCx + 6, 82, kInk);
        c.fillRect(kCx - 22, 83, kCx + 22, 86, kInk);
        CentredText(c, 100, "Resolution", kInk, 1);
        add(158, c);
    }
    for (int id : {159, 160}) {
        // Spare pictures: the frame alone.
        add(id, Blank());
    }
    {
        // Volume: caption on top, the percent goes low in the window.
        Canvas c = Blank();
        CentredText(c, 10, "Volume", kInk);
        Speaker(c, 58, kInk);
        SpeakerWaves(c, 58);
        PercentPlate(c);
        add(161, c);
    }
    {
        Canvas c = Blank();
        CentredText(c, 10, "Volume", kInk);
        Speaker(c, 58, kInk);
        ThickLine(c, kCx + 14, 46, kCx + 34, 70, 4, kOff);
        ThickLine(c, kCx + 14, 70, kCx + 34, 46, 4, kOff);
        PercentPlate(c);
        add(162, c);
    }
    {
        Canvas c = Blank();
        Gauge(c, 0.15, kOn);
        Leaf(c, kCx + 32, kCy - 30, 12);
        CentredText(c, 94, "Power", kInk);
        CentredText(c, 111, "Saving", kInk);
        add(163, c);
    }
    {
        Canvas c = Blank();
        Gauge(c, 0.8, kOff);
        Caption(c, "AUTO");
        add(164, c);
    }
    {
        Canvas c = Blank();
        Antenna(c, kBlue);
        Leaf(c, kCx + 32, kCy + 18, 12);
        CentredText(c, 94, "LAN", kInk);
        CentredText(c, 111, "Power Save", kOn, 1);
        add(169, c);
    }
    {
        Canvas c = Blank();
        Antenna(c, kBlue);
        CentredText(c, 94, "LAN", kInk);
        CentredText(c, 111, "Normal", kInk);
        add(170, c);
    }
    return out;
}

}  // namespace

bool WriteOsdArt(const std::string& outDir) {
    for (const Picture& p : DrawAll()) {
        if (p.canvas.width() != kWidth || p.canvas.height() != kHeight) return false;
        if (!WriteBmp8(outDir + "/osd" + std::to_string(p.id) + ".bmp", p.canvas)) return false;
    }
    return true;
}

}  // namespace resgen
