// TavTimer's art: the program badge, the "Alarm Timer" button's stopwatch in
// grey (off) and green (on), the "Alarm" banner (a stopwatch and the word on
// green) and the alarm sound, about 0.92 s of 16-bit stereo at 22050 Hz.
#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr Rgb kInk{32, 32, 32};
constexpr Rgb kFace{250, 250, 245};
constexpr Rgb kGreyCase{150, 150, 150};
constexpr Rgb kGreenCase{0, 170, 60};
constexpr Rgb kRedHand{200, 30, 30};
constexpr Rgb kBannerGreen{0, 150, 70};

// A stopwatch of `size` pixels at (x, y): crown and button on top, a round
// case in `caseColour`, a white face with a hand at twelve minutes past.
void DrawStopwatch(Canvas& c, int x, int y, int size, Rgb caseColour) {
    const double cx = x + size / 2.0;
    const double cy = y + size * 0.57;
    const double r = size * 0.42;
    const int crown = size / 8 > 0 ? size / 8 : 1;
    c.fillRect(static_cast<int>(cx) - crown, y, static_cast<int>(cx) + crown - 1,
               static_cast<int>(cy - r), kInk);
    c.disc(cx, cy, r, kInk);
    c.disc(cx, cy, r * 0.88, caseColour);
    c.disc(cx, cy, r * 0.68, kFace);
    c.line(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx),
           static_cast<int>(cy - r * 0.6), kInk);
    c.line(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx + r * 0.5),
           static_cast<int>(cy + r * 0.1), kRedHand);
}

// The button picture: the stopwatch on a transparent ground.
bool WriteStopwatchIcon(const std::string& path, Rgb caseColour) {
    std::vector<Canvas> images;
    for (int size : {32, 16}) {
        Canvas c(size, size, kWhite);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) c.setTransparent(x, y);
        DrawStopwatch(c, 0, 0, size, caseColour);
        images.push_back(c);
    }
    return WriteIco(path, images);
}

// The banner of the "Alarm" dialog, sized for its 72 x 23 dialog-unit frame.
bool WriteAlarmBanner(const std::string& path) {
    Canvas c(108, 37, kBannerGreen);
    c.frameRect(0, 0, c.width() - 1, c.height() - 1, kInk);
    DrawStopwatch(c, 4, 3, 31, kGreenCase);
    const char* word = "Alarm";
    const int scale = 2;
    const int left = 38 + (c.width() - 38 - Canvas::textWidth(word, scale)) / 2;
    const int top = (c.height() - 7 * scale) / 2;
    c.text(left + 1, top + 1, word, kInk, scale);
    c.text(left, top, word, kWhite, scale);
    return WriteBmp24(path, c);
}

}  // namespace

bool WriteTimerArt(const std::string& outDir) {
    return WriteProgramIcon(outDir + "/TavTimer.ico", "Tmr", 0x2060B0) &&
           WriteStopwatchIcon(outDir + "/alarm_off.ico", kGreyCase) &&
           WriteStopwatchIcon(outDir + "/alarm_on.ico", kGreenCase) &&
           WriteAlarmBanner(outDir + "/alarm.bmp") &&
           WriteChime(outDir + "/alarm.wav", 2, 22050, 0.92);
}

}  // namespace resgen
