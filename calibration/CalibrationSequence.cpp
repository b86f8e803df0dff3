#include "calibration/CalibrationSequence.h"

namespace calibration {

TickAction CalibrationSequence::Tick(Size client) {
    const std::optional<Point> position = TargetPosition(index_, client);
    if (!position) return TickAction{TickAction::Kind::Finish, {}, 0};
    target_ = position;
    TickAction action;
    action.target = *position;
    action.bitmap = animation_.bitmap();
    action.kind = action.bitmap == kClearBitmap ? TickAction::Kind::ClearTarget
                                                : TickAction::Kind::DrawPicture;
    animation_.Advance();
    return action;
}

TouchResult CalibrationSequence::Touch(Point p) {
    // Before the first tick no target has been shown, so nothing can be hit;
    // after the last one the sequence is over.
    if (finished() || !target_ || !IsHit(*target_, p)) return TouchResult{};
    animation_.Restart();
    index_ = (index_ + 1) % (kTargetCount + 1);
    return TouchResult{true, finished()};
}

}  // namespace calibration
