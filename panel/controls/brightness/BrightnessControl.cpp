/*
 * Keeps the slider, its percent text, the stored level and the controller in step. User changes
 * pass through ApplyLevel, which stores, sends and saves; controller reports are stored and saved
 * without being sent. The percent text is read from the slider, so the slider must be positioned
 * first.
 */
#include "panel/controls/brightness/BrightnessControl.h"

#include <cstdio>

#include "panel/controls/brightness/BrightnessMapping.h"
#include "panel/link/CommandCodes.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

namespace panel {

std::string BrightnessControl::PercentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

void BrightnessControl::InitBrightnessSlider() {
    host_.SetSliderRange(IDC_BRIGHTNESS, kSliderMin, kSliderMax);
    host_.SetSliderTick(IDC_BRIGHTNESS, kSliderTick);
    const int level = static_cast<int>(ValueOf(host_.State().brightnessLevel));
    host_.SetSliderPosition(IDC_BRIGHTNESS, SliderFromBrightness(level));
    ShowBrightnessPercent();
}

void BrightnessControl::ShowBrightnessPercent() {
    host_.SetItemText(IDC_BRIGHTNESS_VALUE, PercentText(host_.SliderPosition(IDC_BRIGHTNESS)));
}

long BrightnessControl::OnSliderCustomDraw() {
    // A running timer is not restarted, so the delay counts from the first redraw, not the last.
    if (!host_.TimerRunning(kTimerSlider)) host_.StartTimer(kTimerSlider, kSliderDelayMs);
    return 0;
}

void BrightnessControl::OnSliderTimer() {
    host_.StopTimer(kTimerSlider);
    ApplySliderBrightness();
}

void BrightnessControl::ApplySliderBrightness() {
    const int position = host_.SliderPosition(IDC_BRIGHTNESS);
    const HardwareState& state = host_.State();
    // Positions are compared because several levels can share one: a reported 44 shows at 51,
    // which maps back to 45, so comparing levels would send 45 unasked.
    if (position == SliderFromBrightness(static_cast<int>(ValueOf(state.brightnessLevel)))) return;
    ApplyLevel(BrightnessFromSlider(position));
}

void BrightnessControl::ApplyPercent(int percent) {
    // Rounding can move the slider: 9 percent gives level 7, which shows at 10.
    const int level = BrightnessFromSlider(percent);
    // The position the level shows at, so that its redraw sends nothing again.
    host_.SetSliderPosition(IDC_BRIGHTNESS, SliderFromBrightness(level));
    ApplyLevel(level);
}

void BrightnessControl::ApplyLevel(int level) {
    host_.State().brightnessLevel = WithSetFlag(static_cast<uint32_t>(level));
    ShowBrightnessPercent();
    // Two hexadecimal digits hold the highest level, 156 (0x9C).
    host_.SendCommand(ctrl::CMD_BRIGHTNESS, level, 2);
    host_.SaveSettings();
}

void BrightnessControl::OnBrightnessReport(int level) {
    if (!IsReportableLevel(level)) return;
    host_.State().brightnessLevel = WithSetFlag(static_cast<uint32_t>(level));
    host_.SetSliderPosition(IDC_BRIGHTNESS, SliderFromBrightness(level));
    ShowBrightnessPercent();
    host_.SaveSettings();
    host_.ShowOsd(true, OsdBrightness);
}

}  // namespace panel
