#include "camera/CaptureSettings.h"

#include <cstdio>
#include <cstdlib>

namespace camera {

std::string SizeEntryText(const VideoSize& size) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", size.width, size.height);
    return text;
}

std::optional<unsigned> PreviewRateMs(int rateIndex) {
    if (rateIndex < 0 || rateIndex >= kListEntries) return std::nullopt;
    // Microseconds first, then truncated to milliseconds, as the driver is
    // told: 1000000 / 30 = 33333 us -> 33 ms.
    const unsigned microseconds = 1000000u / static_cast<unsigned>(rateIndex + 1);
    return microseconds / 1000u;
}

std::optional<int> FindSizeEntry(const VideoSize& size) {
    for (std::size_t i = 0; i < kVideoSizes.size(); ++i) {
        if (kVideoSizes[i].width == size.width && kVideoSizes[i].height == size.height)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<VideoSize> VideoFormat::pictureSize() const {
    const std::int32_t w = width();
    const std::int32_t h = height();
    if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
    return VideoSize{w, std::abs(h)};
}

void VideoFormat::Resize(const VideoSize& size) {
    suite::SetRecordWord(bytes_, 4, static_cast<std::uint32_t>(size.width));
    suite::SetRecordWord(bytes_, 8, static_cast<std::uint32_t>(size.height));
    const std::uint32_t bytesPerPixel = bitCount() / 8;
    suite::SetRecordWord(bytes_, 20,
                         static_cast<std::uint32_t>(size.width) *
                             static_cast<std::uint32_t>(size.height) * bytesPerPixel);
}

}  // namespace camera
