// A recording on-screen display window.
#pragma once
#include <string>

#include "panel/controls/osd/OsdWindow.h"

namespace paneltest {

// Keeps the last value handed to each setter for a test to read back. Both text flags start as
// true, so a controller that forgets to turn a text off is noticed.
class FakeOsdWindow : public panel::OsdWindow {
public:
    bool shown = false;
    int shows = 0, hides = 0;
    int picture = 158;
    std::string resolutionText = "1920x1200";
    std::string percentText = "100%";
    bool resolutionShown = true, percentShown = true;

    bool IsShown() const override { return shown; }
    void Show() override {
        shown = true;
        // Counts calls, not changes: a repeated Show while already shown still adds one.
        ++shows;
    }
    void Hide() override {
        shown = false;
        ++hides;
    }
    void SetPicture(int id) override { picture = id; }
    void SetResolutionText(const std::string& t) override { resolutionText = t; }
    void SetPercentText(const std::string& t) override { percentText = t; }
    void ShowResolutionText(bool s) override { resolutionShown = s; }
    void ShowPercentText(bool s) override { percentShown = s; }
};

}  // namespace paneltest
