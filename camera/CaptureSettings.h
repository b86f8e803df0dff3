// The capture choices the dialog offers and how they become requests to the
// capture window: the video sizes of the size list, the preview rates of the
// frame-rate list, and the 44-byte video format record exchanged with the
// capture window.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/RecordWords.h"

namespace camera {

struct VideoSize {
    int width = 0;
    int height = 0;
};

// The size list's rows, in list order.
constexpr std::array<VideoSize, 6> kVideoSizes{{
    {160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}, {1280, 1024}}};

// Assumed when the driver's format cannot be read.
constexpr VideoSize kFallbackSize{640, 480};

// The frame-rate list offers 1 to 30 frames per second, the self-timer list
// 1 to 30 seconds; both lists show the plain number.
constexpr int kListEntries = 30;
constexpr int kDefaultRateIndex = 29;   // 30 frames per second
constexpr int kDefaultTimerIndex = 4;   // 5 seconds

// "160x120" and so on.
std::string SizeEntryText(const VideoSize& size);

// Milliseconds per frame for entry `rateIndex` of the frame-rate list
// (index + 1 frames per second): 33 for 30, 1000 for 1. Nothing for an
// index outside the list.
std::optional<unsigned> PreviewRateMs(int rateIndex);

// Index of the first size-list row with exactly this size, if any.
std::optional<int> FindSizeEntry(const VideoSize& size);

// The platform's bitmap information header followed by one colour entry, as
// the capture window reads and writes it. Only the fields below are looked
// at; everything else goes back as it came.
class VideoFormat {
public:
    static constexpr std::size_t kSize = 44;

    std::array<std::uint8_t, kSize>& bytes() { return bytes_; }
    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

    std::int32_t width() const { return static_cast<std::int32_t>(suite::RecordWord(bytes_, 4)); }
    std::int32_t height() const { return static_cast<std::int32_t>(suite::RecordWord(bytes_, 8)); }
    unsigned bitCount() const { return static_cast<unsigned>(bytes_[14] | bytes_[15] << 8); }
    std::uint32_t sizeImage() const { return suite::RecordWord(bytes_, 20); }

    // Width and height of the picture, or nothing when the record does not
    // describe one (a zero or negative width, a zero height). A negative
    // height (a top-down picture) counts by its magnitude.
    std::optional<VideoSize> pictureSize() const;

    // Sets the picture size and the image size that goes with the bit depth
    // (width x height x whole bytes per pixel).
    void Resize(const VideoSize& size);

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace camera
