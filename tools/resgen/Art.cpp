#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "Writers.h"

namespace resgen {

bool WriteArtSet(const std::string& name, const std::string& outDir) {
    if (name == "relay") return WriteRelayArt(outDir);
    if (name == "calibration") return WriteCalibrationArt(outDir);
    if (name == "battery") return WriteBatteryArt(outDir);
    if (name == "panel") return WritePanelArt(outDir);
    if (name == "osd") return WriteOsdArt(outDir);
    if (name == "camera") return WriteCameraArt(outDir);
    if (name == "fnkeys") return WriteFnKeysArt(outDir);
    if (name == "timer") return WriteTimerArt(outDir);
    if (name == "commandline") return WriteCommandLineArt(outDir);
    return false;
}

// A round badge in the program's colour with a short label, 32 and 16 pixels.
bool WriteProgramIcon(const std::string& path, const char* label, unsigned rgb) {
    const Rgb colour{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                     static_cast<uint8_t>(rgb)};
    Canvas big(32, 32, colour);
    big.ring(16, 16, 13.5, 16, Rgb{40, 40, 40});
    const int w = Canvas::textWidth(label);
    big.text((32 - w) / 2, 12, label, kWhite);
    big.clipToDisc(16, 16, 16);
    Canvas small(16, 16, colour);
    small.ring(8, 8, 6.5, 8, Rgb{40, 40, 40});
    small.disc(8, 8, 3, kWhite);
    small.clipToDisc(8, 8, 8);
    return WriteIco(path, {big, small});
}

// A two-tone bell: decaying partials at 880 and 1320 Hz.
bool WriteChime(const std::string& path, int channels, int sampleRate, double seconds) {
    const int frames = static_cast<int>(sampleRate * seconds);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double env = std::exp(-4.0 * t) * std::min(1.0, t * 200.0);
        const double v = env * (0.6 * std::sin(2 * pi * 880 * t) + 0.3 * std::sin(2 * pi * 1320 * t));
        const int16_t s = static_cast<int16_t>(v * 20000);
        for (int c = 0; c < channels; ++c) samples.push_back(s);
    }
    return WriteWav(path, channels, sampleRate, 16, samples);
}

bool WriteRelayArt(const std::string& outDir) {
    return WriteProgramIcon(outDir + "/relay.ico", "Msg", 0x406080);
}

bool WriteCommandLineArt(const std::string& outDir) {
    return WriteProgramIcon(outDir + "/commandline.ico", "Ctl", 0x305030);
}

}  // namespace resgen
