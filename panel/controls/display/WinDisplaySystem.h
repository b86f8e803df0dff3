// The primary display as user32 reports and switches it.
#pragma once
#include "panel/controls/display/DisplaySystem.h"

class WinDisplaySystem : public panel::DisplaySystem {
public:
    bool QueryOrientation(int& orientation) override;
    panel::ScreenMode ScreenSize() override;
    long TestMode(int width, int height) override;
    void SetMode(int width, int height, int bitsPerPixel) override;
};
