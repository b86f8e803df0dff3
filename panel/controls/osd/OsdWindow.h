// The on-screen display window as the display logic sees it: a picture and
// two text lines (resolution, percent) that can be shown and hidden.
// COsdDlg is the window; unit tests record the calls.
#pragma once
#include <string>

namespace panel {

class OsdWindow {
public:
    virtual ~OsdWindow() = default;
    virtual bool IsShown() const = 0;
    // Shown normally (and activated); the window centres itself.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // One of the pictures of kOsdPictureIds.
    virtual void SetPicture(int pictureId) = 0;
    virtual void SetResolutionText(const std::string& text) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    virtual void ShowResolutionText(bool shown) = 0;
    virtual void ShowPercentText(bool shown) = 0;
};

}  // namespace panel
