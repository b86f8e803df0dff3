// Where the main dialog and its preview frame go on the screen: the frame
// sits against the dialog's right edge, top edges level, and the two
// together are centred on the screen when shown.
#pragma once

namespace camera {

struct Extent {
    int width = 0;
    int height = 0;
};

struct Position {
    int x = 0;
    int y = 0;
    bool operator==(const Position& o) const { return x == o.x && y == o.y; }
};

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    Extent extent() const { return {right - left, bottom - top}; }
};

// The frame's top-left corner: the dialog's top-right corner.
constexpr Position GluedFramePosition(const ScreenRect& dialog) { return {dialog.right, dialog.top}; }

// The dialog's top-left corner that centres dialog and frame side by side
// on the screen; along an axis where they do not fit, 0.
Position CentredDialogPosition(Extent screen, Extent dialog, Extent frame);

}  // namespace camera
