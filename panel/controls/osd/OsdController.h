// The on-screen display: which picture and text come up for a state change,
// the two-second hide timer, and the resolution picker (each request while
// the resolution is up steps to the next mode; the mode shown last is
// switched to when the display hides). Every control and hot key shows its
// change through ShowOsd.
#pragma once

#include "panel/controls/ControlsHost.h"
#include "panel/controls/osd/OsdWindow.h"
#include "panel/controls/display/DisplayModes.h"
#include "panel/res/PanelTimers.h"

namespace panel {

class OsdController {
public:

    OsdController(ControlsHost& host, DisplayModes& modes) : host_(host), modes_(modes) {}

    // The window the display draws into; without one nothing is shown.
    void AttachWindow(OsdWindow* window) { window_ = window; }

    // show: shows or refreshes the display for `kind` and (re)starts the
    // two seconds. !show: hides it (applying a pending resolution) and
    // records `kind`. A kind without a picture is ignored.
    void ShowOsd(bool show, OsdKind kind);
    // Hide timer: ShowOsd(false, OsdNone).
    void OnHideTimer() { ShowOsd(false, OsdNone); }

    // The kind recorded last (also after hiding: OsdNone from the timer).
    OsdKind currentKind() const { return current_; }
    // The kind on the screen now; OsdNone while the display is hidden
    // (ControlsHost::VisibleOsd).
    OsdKind VisibleOsd() const {
        return window_ && window_->IsShown() ? current_ : OsdNone;
    }

private:
    ControlsHost& host_;
    DisplayModes& modes_;
    OsdWindow* window_ = nullptr;
    OsdKind current_ = OsdNone;
};

}  // namespace panel
