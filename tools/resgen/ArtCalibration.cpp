#include <cmath>
#include <cstdio>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr int kTargetSize = 48;
// The pixel that lands on the target point when the picture is drawn at the
// target minus half its size.
constexpr int kCentre = kTargetSize / 2;
constexpr Rgb kYellow{255, 255, 0};

// Black rings two pixels wide every six pixels (radii 4, 10, 16, ...), yellow
// between them.
bool IsBlackBand(double d) { return std::fmod(d + 2.0, 6.0) < 2.0; }

double Distance(int x, int y) { return std::hypot(x - kCentre, y - kCentre); }

void Crosshair(Canvas& c) {
    c.line(kCentre, 0, kCentre, kTargetSize - 1, kBlack);
    c.line(0, kCentre, kTargetSize - 1, kCentre, kBlack);
}

// The crosshair alone: the cleared target.
Canvas ClearTarget() {
    Canvas c(kTargetSize, kTargetSize, kWhite);
    Crosshair(c);
    return c;
}

// The crosshair with the innermost black ring.
Canvas SmallRing() {
    Canvas c(kTargetSize, kTargetSize, kWhite);
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x) {
            const double d = Distance(x, y);
            if (d >= 4.0 && d < 6.0) c.set(x, y, kBlack);
        }
    Crosshair(c);
    return c;
}

// Yellow and black bands out to `radius`. Every picture uses the same bands,
// so drawing them over each other with AND shows the largest one.
Canvas Rings(double radius) {
    Canvas c(kTargetSize, kTargetSize, kWhite);
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x) {
            const double d = Distance(x, y);
            if (d < radius) c.set(x, y, IsBlackBand(d) ? kBlack : kYellow);
        }
    Crosshair(c);
    return c;
}

bool WriteTarget(const std::string& outDir, int id, const Canvas& c) {
    char name[32];
    std::snprintf(name, sizeof name, "/target%d.bmp", id);
    return WriteBmp8(outDir + name, c);
}

}  // namespace

// Bitmaps 129..135 (the target's animation), the chime WAVE 130 and the
// program icon.
bool WriteCalibrationArt(const std::string& outDir) {
    // 129..133 grow by one band pair each; 133 reaches past the corners.
    const double radii[] = {12.0, 18.0, 24.0, 30.0, 2.0 * kTargetSize};
    bool ok = true;
    for (int i = 0; i < 5; ++i) ok = WriteTarget(outDir, 129 + i, Rings(radii[i])) && ok;
    ok = WriteTarget(outDir, 134, ClearTarget()) && ok;
    ok = WriteTarget(outDir, 135, SmallRing()) && ok;
    ok = WriteChime(outDir + "/chime.wav", 2, 22050, 0.9) && ok;
    ok = WriteProgramIcon(outDir + "/calibration.ico", "Cal", 0x2060A0) && ok;
    return ok;
}

}  // namespace resgen
