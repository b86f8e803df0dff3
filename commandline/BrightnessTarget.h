// Where a brightness request puts the panel's slider. A percent gives the
// level the slider gives it; the slider then goes to the position the panel
// itself shows that level at (as after a controller report), so 5 % gives
// level 6 shown as 0 %, and no redraw of the slider sends that level again.
// A step moves to the next multiple of ten, the scale of the brightness
// pictures on the on-screen display.
#pragma once

namespace ctl {

struct SliderTarget {
    int level;
    int position;
};

// `percent` is clamped to 0..100.
SliderTarget TargetForPercent(int percent);
// The next multiple of ten above (below) `position`, at most 100 (at
// least 0).
SliderTarget StepUp(int position);
SliderTarget StepDown(int position);

}  // namespace ctl
