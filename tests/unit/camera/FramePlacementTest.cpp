#include "camera/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

using camera::Extent;
using camera::Position;

TEST(FramePlacement, FrameSitsAgainstTheDialogsRightEdge) {
    EXPECT_EQ(camera::GluedFramePosition({100, 50, 230, 600}), (Position{230, 50}));
    EXPECT_EQ(camera::GluedFramePosition({-20, -5, 110, 500}), (Position{110, -5}));
}

TEST(FramePlacement, DialogAndFrameCentredTogether) {
    const struct {
        const char* what;
        Extent screen, dialog, frame;
        Position expected;
    } cases[] = {
        {"both fit", {1024, 600}, {130, 540}, {320, 240}, {287, 30}},
        {"frame taller than the dialog", {1024, 768}, {130, 540}, {640, 600}, {127, 84}},
        {"too wide: x is 0", {1024, 600}, {130, 540}, {1280, 200}, {0, 30}},
        {"exactly as wide: x is 0", {1024, 600}, {124, 540}, {900, 200}, {0, 30}},
        {"too tall: y is 0", {1024, 600}, {130, 540}, {640, 1024}, {127, 0}},
        {"too large both ways", {1024, 600}, {130, 540}, {1280, 1024}, {0, 0}},
        {"odd remainder truncates", {1025, 601}, {130, 540}, {320, 240}, {287, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(camera::CentredDialogPosition(c.screen, c.dialog, c.frame), c.expected);
    }
}

}  // namespace
