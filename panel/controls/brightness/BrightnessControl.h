// The "LCD Brightness" group of the panel: the slider with its percent
// text, the stored level `brightnessLevel`, and the road of a level to and
// from the controller. A slider move is sent once the slider has rested for
// the debounce time.
#pragma once
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/res/PanelTimers.h"

namespace panel {

class BrightnessControl {
public:
    static constexpr int kSliderTick = 50;

    explicit BrightnessControl(ControlsHost& host) : host_(host) {}

    // Range 0..100, tick at 50, position of the stored level, percent text.
    void InitBrightnessSlider();
    // Percent text = the slider position as "%d%%".
    void ShowBrightnessPercent();
    // Every redraw of the slider: arms the debounce timer unless it runs. Returns the
    // custom-draw result, always 0 (default drawing).
    long OnSliderCustomDraw();
    // Debounce timer fired: stops it, then ApplySliderBrightness.
    void OnSliderTimer();
    // Sends and stores the level of the slider position unless it is the
    // position the stored level shows already.
    void ApplySliderBrightness();
    // The level of slider percent `percent` (clamped to 0..100), as a drag
    // to it sets it; the slider then rests where the panel shows that level.
    void ApplyPercent(int percent);
    // The controller's level: levels outside 6..156 are dropped; otherwise
    // stored, shown on the slider and the OSD, saved, not sent back.
    void OnBrightnessReport(int level);

    // "%d%%" of a percent value.
    static std::string PercentText(int percent);

private:
    // Stores, shows, sends and saves `level`.
    void ApplyLevel(int level);

    ControlsHost& host_;
};

}  // namespace panel
