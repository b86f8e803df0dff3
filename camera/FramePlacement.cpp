#include "camera/FramePlacement.h"

#include <algorithm>

namespace camera {

Position CentredDialogPosition(Extent screen, Extent dialog, Extent frame) {
    const int totalWidth = dialog.width + frame.width;
    const int totalHeight = std::max(dialog.height, frame.height);
    return {screen.width > totalWidth ? (screen.width - totalWidth) / 2 : 0,
            screen.height > totalHeight ? (screen.height - totalHeight) / 2 : 0};
}

}  // namespace camera
