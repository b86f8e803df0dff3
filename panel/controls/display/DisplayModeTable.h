// The fixed tables of the display modes: the 18 resolutions the user may
// enable (bit i of `displayModeMask`, check box IDC_MODE_FIRST + i of the "Display
// Setting" dialog) and the three colour qualities (`colourQuality`).
#pragma once
#include <array>
#include <cstdint>

namespace panel {

struct ScreenMode {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const ScreenMode& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const ScreenMode& o) const { return !(*this == o); }
};

constexpr int kResolutionCount = 18;
constexpr std::array<ScreenMode, kResolutionCount> kResolutionTable{{
    {640, 480},   {800, 480},   {800, 600},   {1024, 480},  {1024, 600},  {1024, 768},
    {1152, 864},  {1280, 600},  {1280, 768},  {1280, 1024}, {1440, 1050}, {1600, 1200},
    {1792, 1344}, {1800, 1440}, {1920, 1080}, {1920, 1200}, {1920, 1440}, {2048, 1536},
}};

// Bits 0..17 of `displayModeMask`: the enabled table entries.
constexpr uint32_t kResolutionMaskBits = (1u << kResolutionCount) - 1;

constexpr int kColourQualityCount = 3;
constexpr std::array<const char*, kColourQualityCount> kColourQualityNames{
    "Highest (32 bit)", "Medium (16 bit)", "No change"};

// Bits per pixel a switch asks for: 32 for quality 0, 16 for 1; 0 (depth left
// unchanged) for 2 and for anything else, such as the 3 the settings file
// accepts.
constexpr int BitsPerPixelFor(uint32_t colourQuality) {
    return colourQuality == 0 ? 32 : colourQuality == 1 ? 16 : 0;
}

}  // namespace panel
