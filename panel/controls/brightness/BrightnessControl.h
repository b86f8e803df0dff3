// The "LCD Brightness" group of the panel: slider 1010 with its percent
// text 1011, the stored level `brightnessLevel`, and the road of a level to
// and from the controller.
//
// Called by the panel dialog:
//   InitBrightnessSlider  start-up, right after the notification icon is added
//                         (settings already loaded)
//   OnSliderCustomDraw    WM_NOTIFY NM_CUSTOMDRAW from control 1010; its
//                         return value is the notification's result
//   OnSliderTimer         WM_TIMER for timer 107 (kTimerSlider)
//   OnBrightnessReport    controller message "@LB(" (ctrl::PanelActions)
#pragma once
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/res/PanelTimers.h"

namespace panel {

class BrightnessControl {
public:
    static constexpr int kSliderTick = 50;
    // Pending-slider timer: the first redraw of a drag arms it, its end sends
    // the level, so a drag sends at most one command per period.

    explicit BrightnessControl(ControlsHost& host) : host_(host) {}

    // Range 0..100, tick at 50, position of the stored level, percent text.
    void InitBrightnessSlider();
    // Text 1011 = the slider position as "%d%%".
    void ShowBrightnessPercent();
    // Every redraw of the slider: arms timer 107 unless it runs. Returns the
    // custom-draw result, always 0 (default drawing).
    long OnSliderCustomDraw();
    // Timer 107 fired: stops it, then ApplySliderBrightness.
    void OnSliderTimer();
    // Sends and stores the level of the slider position unless it is the
    // position the stored level shows already.
    void ApplySliderBrightness();
    // The controller's level: levels outside 6..156 are dropped; otherwise
    // stored, shown on the slider and the OSD, saved, not sent back.
    void OnBrightnessReport(int level);

    // "%d%%" of a percent value.
    static std::string PercentText(int percent);

private:
    ControlsHost& host_;
};

}  // namespace panel
