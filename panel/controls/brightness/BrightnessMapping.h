// The two directions between the brightness slider (0..100 percent) and the
// LCD backlight level the controller understands (6..156), and the OSD
// picture that shows a level. Integer arithmetic, truncating division.
#pragma once

namespace panel {

constexpr int kSliderMin = 0;
constexpr int kSliderMax = 100;
constexpr int kMinBrightnessLevel = 6;
constexpr int kMaxBrightnessLevel = 156;

// Level for slider position p: p*p*150/10000 + 6. Positions outside 0..100
// are clamped first.
constexpr int BrightnessFromSlider(int p) {
    if (p < kSliderMin) p = kSliderMin;
    if (p > kSliderMax) p = kSliderMax;
    return p * p * 150 / 10000 + kMinBrightnessLevel;
}

// Slider position for level L: the smallest i in 0..100 with
// i*i >= (L*10000 - 60000)/150, except that 9 becomes 10, so that level 7
// shows as 10 and every multiple of ten maps back to itself. Levels are
// clamped to 0..156 first, which keeps the arithmetic in range for any
// input.
constexpr int SliderFromBrightness(int level) {
    if (level < 0) level = 0;
    if (level > kMaxBrightnessLevel) level = kMaxBrightnessLevel;
    const int target = (level * 10000 - 60000) / 150;
    int i = 0;
    while (i < kSliderMax && i * i < target) ++i;
    return i == 9 ? 10 : i;
}

constexpr int kDefaultBrightnessLevel = BrightnessFromSlider(50);  // 43

// True for a level the controller may report (6..156).
constexpr bool IsReportableLevel(int level) {
    return level >= kMinBrightnessLevel && level <= kMaxBrightnessLevel;
}

}  // namespace panel
