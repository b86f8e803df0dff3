// The stand-in camera's picture: moving colour bars under a band that
// carries the frame number in sixteen black-or-white blocks, so that a
// grabbed frame can be recognised on the screen and in a saved file. Also
// the device-independent bitmap file the stand-in saves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace camstandin {

// Rows of the band that carries the frame number.
constexpr int kBandRows = 12;
constexpr int kBandBlocks = 16;

// A top-down picture of 24-bit pixels (blue, green, red), each row padded
// to four bytes as the platform's bitmaps are.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t stride() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Frame `frame` of the pattern at this size.
Picture DrawFrame(int width, int height, std::uint32_t frame);

// The colour of the pattern at (x, y) of frame `frame` on a picture of
// this size.
Rgb PatternPixel(int width, int x, int y, std::uint32_t frame);

// The frame number the band of a picture carries, read through `pixel`
// (x, y) -> colour; -1 when the band does not hold sixteen clear blocks.
template <typename PixelAt>
long ReadFrameNumber(int width, PixelAt pixel) {
    const int block = width / kBandBlocks;
    if (block < 2) return -1;
    long value = 0;
    for (int i = 0; i < kBandBlocks; ++i) {
        const Rgb c = pixel(i * block + block / 2, kBandRows / 2);
        const int sum = c.r + c.g + c.b;
        value <<= 1;
        if (sum > 3 * 200) value |= 1;
        else if (sum > 3 * 55) return -1;
    }
    return value;
}

// A device-independent bitmap file of the picture: file header, 40-byte
// information header, bottom-up rows.
std::vector<std::uint8_t> DibFile(const Picture& picture);

}  // namespace camstandin
