// The target's animation: seven pictures shown one per tick, in a cycle.
#pragma once
#include <array>

namespace calibration {

// Bitmap resource drawn at each step. Step 6 (kClearBitmap) is not drawn as
// a picture: it clears the target square and redraws the grid over it.
constexpr std::array<int, 7> kAnimationTable{135, 129, 130, 131, 132, 133, 134};
constexpr int kClearBitmap = 134;
constexpr int kClearStep = 6;
constexpr int kStepCount = static_cast<int>(kAnimationTable.size());

class TargetAnimation {
public:
    int step() const { return step_; }
    int bitmap() const { return kAnimationTable[static_cast<size_t>(step_)]; }
    // Moves on to the next step, after the last back to the first.
    void Advance() { step_ = (step_ + 1) % kStepCount; }
    // The next tick starts over with a cleared square.
    void Restart() { step_ = kClearStep; }

private:
    int step_ = kClearStep;
};

}  // namespace calibration
