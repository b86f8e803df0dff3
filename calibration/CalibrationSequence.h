// The calibration sequence: which target is shown, what each timer tick
// draws, and whether a touch is accepted.
#pragma once
#include "calibration/CalibrationGeometry.h"
#include "calibration/TargetAnimation.h"

namespace calibration {

// What one tick asks the window to do.
struct TickAction {
    enum class Kind {
        Finish,       // every target was touched: end the dialog
        ClearTarget,  // white square with outline at `target`, then the gapped grid
        DrawPicture,  // AND bitmap `bitmap` into the square centred on `target`
    };
    Kind kind = Kind::Finish;
    Point target;
    int bitmap = 0;
};

struct TouchResult {
    bool accepted = false;  // play the chime and repaint the whole window
    bool finished = false;  // the last target was touched: end the dialog
};

class CalibrationSequence {
public:
    // One animation tick for a client area of `client`: places the current
    // target and moves the animation on.
    TickAction Tick(Size client);

    // A touch at client point `p`. It is tested against the target placed by
    // the most recent tick, so a target moved by an accepted touch takes
    // effect with the next tick.
    TouchResult Touch(Point p);

    // 0..3 the target shown, kTargetCount once the sequence is over.
    int targetIndex() const { return index_; }
    bool finished() const { return index_ >= kTargetCount; }
    // The target placed by the most recent tick; nothing before the first.
    const std::optional<Point>& target() const { return target_; }
    int step() const { return animation_.step(); }

private:
    int index_ = 0;
    TargetAnimation animation_;
    std::optional<Point> target_;
};

}  // namespace calibration
