// A primary display for the display-mode logic: a screen size, an
// orientation (or a failing query), the modes the test accepts, and a
// record of the switches asked for.
#pragma once
#include <functional>
#include <vector>

#include "panel/controls/display/DisplaySystem.h"

namespace paneltest {

class FakeDisplaySystem : public panel::DisplaySystem {
public:
    panel::ScreenMode screen{1024, 600};
    int orientation = 0;
    bool queryFails = false;
    // Accepted by the test when true; by default modes no larger than the
    // screen in both directions (taking the orientation into account).
    std::function<bool(int w, int h)> accepts;

    struct Switch {
        int width, height, bitsPerPixel;
        bool operator==(const Switch& o) const {
            return width == o.width && height == o.height && bitsPerPixel == o.bitsPerPixel;
        }
    };
    std::vector<Switch> switches;
    std::vector<panel::ScreenMode> tested;
    // A switch changes the screen size, as the system would.
    bool switchesChangeScreen = true;

    bool QueryOrientation(int& o) override {
        if (queryFails) return false;
        o = orientation;
        return true;
    }
    panel::ScreenMode ScreenSize() override { return screen; }
    long TestMode(int w, int h) override {
        tested.push_back(panel::ScreenMode{w, h});
        const bool ok = accepts ? accepts(w, h) : (w <= screen.width && h <= screen.height);
        return ok ? 0 : -2;  // DISP_CHANGE_BADMODE
    }
    void SetMode(int w, int h, int bpp) override {
        switches.push_back(Switch{w, h, bpp});
        if (switchesChangeScreen) screen = panel::ScreenMode{w, h};
    }
};

}  // namespace paneltest
