#include "TestPattern.h"

namespace camstandin {

namespace {

constexpr Rgb kBars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                          {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Rgb PatternPixel(int width, int x, int y, std::uint32_t frame) {
    if (y < kBandRows) {
        const int block = width / kBandBlocks;
        const int i = block > 0 ? x / block : kBandBlocks;
        if (i >= kBandBlocks) return {0, 0, 0};
        const bool on = (frame >> (kBandBlocks - 1 - i) & 1u) != 0;
        return on ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    }
    // The bars move four pixels to the left each frame.
    const long shifted = static_cast<long>(x) + static_cast<long>(frame % 100000u) * 4;
    const long bar = shifted * 8 / (width > 0 ? width : 1);
    return kBars[bar % 8];
}

Picture DrawFrame(int width, int height, std::uint32_t frame) {
    Picture p;
    p.width = width;
    p.height = height;
    p.bytes.assign(p.stride() * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = p.bytes.data() + p.stride() * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = PatternPixel(width, x, y, frame);
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    return p;
}

std::vector<std::uint8_t> DibFile(const Picture& p) {
    const std::uint32_t imageSize = static_cast<std::uint32_t>(p.bytes.size());
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put(out, 54 + imageSize, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(p.width), 4);
    Put(out, static_cast<std::uint32_t>(p.height), 4);  // positive: bottom-up rows
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);  // uncompressed
    Put(out, imageSize, 4);
    Put(out, 2835, 4);  // 72 dots per inch
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        const std::uint8_t* row = p.bytes.data() + p.stride() * static_cast<std::size_t>(y);
        out.insert(out.end(), row, row + p.stride());
    }
    return out;
}

}  // namespace camstandin
