#include "commandline/BrightnessTarget.h"

#include "panel/controls/brightness/BrightnessMapping.h"

namespace ctl {

namespace {
constexpr int kStep = 10;
}

SliderTarget TargetForPercent(int percent) {
    const int level = panel::BrightnessFromSlider(percent);
    return SliderTarget{level, panel::SliderFromBrightness(level)};
}

SliderTarget StepUp(int position) {
    if (position < panel::kSliderMin) position = panel::kSliderMin;
    const int next = (position / kStep + 1) * kStep;
    return TargetForPercent(next > panel::kSliderMax ? panel::kSliderMax : next);
}

SliderTarget StepDown(int position) {
    if (position > panel::kSliderMax) position = panel::kSliderMax;
    if (position <= panel::kSliderMin) return TargetForPercent(panel::kSliderMin);
    return TargetForPercent((position - 1) / kStep * kStep);
}

}  // namespace ctl
