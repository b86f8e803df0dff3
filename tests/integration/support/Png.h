// Minimal PNG encoder (8-bit RGB, stored deflate blocks) for screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace harness {
// `rgb` holds width*height pixels, 3 bytes each, top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
}
