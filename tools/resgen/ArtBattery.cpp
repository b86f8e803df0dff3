// TavBat's icons: the program badge and the two power-source pictures, a
// battery on green (on battery) and a battery with a mains plug on cyan (on
// mains or unknown). Each icon holds a 32x32 and a 16x16 image.
#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr Rgb kGreenGround{0, 176, 0};
constexpr Rgb kCyanGround{0, 255, 255};
constexpr Rgb kOutline{24, 24, 24};
constexpr Rgb kCell{250, 250, 240};
constexpr Rgb kCharge{0, 110, 0};
constexpr Rgb kPlugBody{64, 64, 64};
constexpr Rgb kPins{200, 200, 200};

// A battery lying on its side: body [x0..x1] x [y0..y1] with an outline of
// `edge` pixels, a terminal nub on the right and three charge cells of
// which `cells` are filled.
void DrawBattery(Canvas& c, int x0, int y0, int x1, int y1, int edge, int cells) {
    c.fillRect(x0, y0, x1, y1, kOutline);
    c.fillRect(x0 + edge, y0 + edge, x1 - edge, y1 - edge, kCell);
    const int h = y1 - y0;
    const int nubTop = y0 + h / 3;
    const int nubBottom = y1 - h / 3;
    c.fillRect(x1 + 1, nubTop, x1 + edge + 1, nubBottom, kOutline);
    const int innerLeft = x0 + edge + 1;
    const int innerRight = x1 - edge - 1;
    const int gap = edge > 1 ? 2 : 1;
    const int cellWidth = (innerRight - innerLeft + 1 - 2 * gap) / 3;
    for (int i = 0; i < cells && i < 3; ++i) {
        const int left = innerLeft + i * (cellWidth + gap);
        c.fillRect(left, y0 + edge + 1, left + cellWidth - 1, y1 - edge - 1, kCharge);
    }
}

// A two-pin mains plug pointing up with its cable leaving at the bottom.
void DrawPlug(Canvas& c, int x0, int y0, int x1, int y1, int pinLength, int pinWidth,
              int cableWidth) {
    const int w = x1 - x0 + 1;
    const int pinLeft = x0 + w / 4 - pinWidth / 2;
    const int pinRight = x1 - w / 4 - pinWidth / 2 + 1;
    c.fillRect(pinLeft, y0 - pinLength, pinLeft + pinWidth - 1, y0 - 1, kPins);
    c.fillRect(pinRight, y0 - pinLength, pinRight + pinWidth - 1, y0 - 1, kPins);
    c.fillRect(x0, y0, x1, y1, kPlugBody);
    const int cableLeft = x0 + (w - cableWidth) / 2;
    c.fillRect(cableLeft, y1 + 1, cableLeft + cableWidth - 1, c.height() - 1, kOutline);
}

bool WriteOnBatteryIcon(const std::string& path) {
    Canvas big(32, 32, kGreenGround);
    DrawBattery(big, 3, 9, 26, 22, 2, 2);
    Canvas small(16, 16, kGreenGround);
    DrawBattery(small, 1, 4, 12, 11, 1, 2);
    return WriteIco(path, {big, small});
}

bool WriteOnMainsIcon(const std::string& path) {
    Canvas big(32, 32, kCyanGround);
    DrawBattery(big, 2, 2, 24, 14, 2, 3);
    DrawPlug(big, 10, 21, 21, 26, 4, 2, 2);
    Canvas small(16, 16, kCyanGround);
    DrawBattery(small, 1, 1, 11, 7, 1, 3);
    DrawPlug(small, 5, 11, 10, 13, 2, 1, 2);
    return WriteIco(path, {big, small});
}

}  // namespace

bool WriteBatteryArt(const std::string& outDir) {
    return WriteProgramIcon(outDir + "/TavBat.ico", "Bat", 0x1E7A3C) &&
           WriteOnBatteryIcon(outDir + "/on_battery.ico") &&
           WriteOnMainsIcon(outDir + "/on_mains.ico");
}

}  // namespace resgen
