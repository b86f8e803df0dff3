// Writers for the resource file formats the resource compiler embeds:
// BMP (8-bit palette or 24-bit), ICO (32-bit with AND mask), WAVE (PCM).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace resgen {

// 8 bits per pixel with a palette of the colours used; fails (returns false)
// when the picture uses more than 256 colours.
bool WriteBmp8(const std::string& path, const Canvas& c);
bool WriteBmp24(const std::string& path, const Canvas& c);
// An icon file holding each canvas as one 32-bit image.
bool WriteIco(const std::string& path, const std::vector<Canvas>& images);
// PCM WAVE; `samples` are interleaved when channels == 2.
bool WriteWav(const std::string& path, int channels, int sampleRate, int bitsPerSample,
              const std::vector<int16_t>& samples);

}  // namespace resgen
