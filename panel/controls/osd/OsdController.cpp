/*
 * Drives the display window, its hide timer and the resolution picker from one entry point, with
 * current_ deciding how a request is taken.
 */
#include "panel/controls/osd/OsdController.h"

#include "panel/controls/osd/OsdContent.h"
#include "panel/res/PanelTimers.h"

namespace panel {

void OsdController::ShowOsd(bool show, OsdKind kind) {
    const OsdContent content = OsdContentFor(kind, host_.State());
    // A request for something the display cannot show must not stop the
    // hide timer of what is up now.
    if (show && (content.picture == 0 || !window_)) return;

    if (host_.TimerRunning(kTimerOsdHide)) host_.StopTimer(kTimerOsdHide);

    if (!show) {
        if (window_ && window_->IsShown()) {
            window_->Hide();
            // Tested before current_ is overwritten below, and only if the window was up, so a
            // repeated hide does not switch again.
            if (current_ == OsdResolution) modes_.ApplySelectedMode();
        }
        current_ = kind;
        return;
    }

    window_->ShowResolutionText(content.resolutionText);
    window_->ShowPercentText(content.percentText);

    if (kind == OsdResolution) {
        // The first request builds the list and shows the mode in use; the next ones step on.
        // Hiding by timer records OsdNone, so the list is then built afresh.
        if (current_ == OsdResolution) {
            modes_.AdvanceModeList();
        } else {
            modes_.BuildModeList();
        }
        window_->SetPicture(content.picture);
        window_->SetResolutionText(modes_.SelectedModeText());
    } else {
        window_->SetPicture(content.picture);
        if (content.percentText) window_->SetPercentText(content.percent);
    }

    current_ = kind;
    // Shown last, so the window appears with its new content already set.
    if (!window_->IsShown()) window_->Show();
    host_.StartTimer(kTimerOsdHide, kOsdHideDelayMs);
}

}  // namespace panel

