// TavCam's icons and shutter sound: the program badge; a stopwatch for the
// self-timer, grey when idle and red while it counts; a lightning bolt for
// the flash, struck through when off and yellow when on; a floppy disk for
// "Save to File"; and a two-click mechanical shutter (PCM, mono, 8 bits,
// 11025 samples per second, half a second). Each icon holds a 32x32 and a
// 16x16 image.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr Rgb kGround{236, 236, 236};
constexpr Rgb kInk{32, 32, 32};
constexpr Rgb kIdleFace{200, 200, 200};
constexpr Rgb kRunningFace{220, 40, 40};
constexpr Rgb kBoltOn{255, 210, 0};
constexpr Rgb kBoltOff{150, 150, 150};
constexpr Rgb kStrike{200, 0, 0};
constexpr Rgb kDisk{40, 70, 150};
constexpr Rgb kLabel{250, 250, 250};
constexpr Rgb kShutter{120, 120, 120};

// A canvas of `size` drawn on a 32-unit grid: coordinates scale with it.
struct Grid {
    Canvas c;
    double k;
    explicit Grid(int size) : c(size, size, kGround), k(size / 32.0) {}
    int at(double v) const { return static_cast<int>(std::lround(v * k)); }
    void rect(double x0, double y0, double x1, double y1, Rgb colour) {
        c.fillRect(at(x0), at(y0), at(x1) - (k < 1 ? 0 : 1), at(y1) - (k < 1 ? 0 : 1), colour);
    }
    void disc(double x, double y, double r, Rgb colour) { c.disc(x * k, y * k, r * k, colour); }
    void ring(double x, double y, double r0, double r1, Rgb colour) { c.ring(x * k, y * k, r0 * k, r1 * k, colour); }
    void line(double x0, double y0, double x1, double y1, Rgb colour) {
        c.line(at(x0), at(y0), at(x1), at(y1), colour);
    }
};

void DrawStopwatch(Grid& g, Rgb face) {
    g.rect(13, 2, 19, 5, kInk);  // crown
    g.rect(15, 5, 17, 8, kInk);
    g.disc(16, 18, 12.5, kInk);
    g.disc(16, 18, 10.5, face);
    g.line(16, 18, 16, 10, kInk);  // hand at twelve
    g.line(16, 18, 21, 18, kInk);
    g.disc(16, 18, 1.5, kInk);
}

// A bolt as two slanted bands, filled row by row.
void DrawBolt(Grid& g, Rgb colour) {
    for (int y = 3; y <= 16; ++y) {
        const double x = 18 - (y - 3) * 0.55;
        g.rect(x, y, x + 7, y + 1, colour);
    }
    for (int y = 14; y <= 29; ++y) {
        const double x = 17 - (y - 14) * 0.55;
        g.rect(x, y, x + 6, y + 1, colour);
    }
}

void DrawDisk(Grid& g) {
    g.rect(4, 4, 28, 28, kDisk);
    g.rect(9, 4, 23, 12, kShutter);
    g.rect(18, 5, 21, 11, kDisk);
    g.rect(8, 17, 24, 28, kLabel);
    g.line(10, 21, 22, 21, kInk);
    g.line(10, 24, 22, 24, kInk);
}

template <typename Draw>
bool WriteIcon(const std::string& path, Draw draw) {
    Grid big(32);
    draw(big);
    Grid small(16);
    draw(small);
    return WriteIco(path, {big.c, small.c});
}

// Two bursts of decaying noise (the shutter opening and closing) over a
// low thump, from a fixed seed so that every build draws the same sound.
bool WriteShutter(const std::string& path) {
    constexpr int kRate = 11025;
    const int frames = kRate / 2;
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    uint32_t seed = 0x2008u;
    const double pi = 3.14159265358979323846;
    double smoothed = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / (1u << 24) * 2.0 - 1.0;
        smoothed = 0.6 * smoothed + 0.4 * noise;
        double v = 0;
        for (const double start : {0.0, 0.16}) {
            if (t < start) continue;
            const double d = t - start;
            v += std::exp(-60.0 * d) * (0.8 * smoothed + 0.4 * std::sin(2 * pi * 180 * d));
        }
        if (v > 1) v = 1;
        if (v < -1) v = -1;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(v * 30000);
    }
    return WriteWav(path, 1, kRate, 8, samples);
}

}  // namespace

bool WriteCameraArt(const std::string& outDir) {
    return WriteProgramIcon(outDir + "/TavCam.ico", "Cam", 0x7A3C1E) &&
           WriteIcon(outDir + "/timer_idle.ico", [](Grid& g) { DrawStopwatch(g, kIdleFace); }) &&
           WriteIcon(outDir + "/timer_running.ico", [](Grid& g) { DrawStopwatch(g, kRunningFace); }) &&
           WriteIcon(outDir + "/flash_off.ico",
                     [](Grid& g) {
                         DrawBolt(g, kBoltOff);
                         for (int w = 0; w < 3; ++w) g.line(4 + w, 4, 27 + w, 28, kStrike);
                     }) &&
           WriteIcon(outDir + "/flash_on.ico", [](Grid& g) { DrawBolt(g, kBoltOn); }) &&
           WriteIcon(outDir + "/save.ico", [](Grid& g) { DrawDisk(g); }) &&
           WriteShutter(outDir + "/shutter.wav");
}

}  // namespace resgen
