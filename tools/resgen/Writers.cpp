#include "Writers.h"

#include <cstdio>
#include <map>

namespace resgen {
namespace {

struct Bytes {
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(t[i]));
    }
};

bool Save(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

int RowStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

void InfoHeader(Bytes& o, int width, int height, int bpp, uint32_t imageSize, uint32_t colours) {
    o.u32(40);
    o.u32(static_cast<uint32_t>(width));
    o.u32(static_cast<uint32_t>(height));
    o.u16(1);
    o.u16(static_cast<uint32_t>(bpp));
    o.u32(0);  // BI_RGB
    o.u32(imageSize);
    o.u32(2835);
    o.u32(2835);
    o.u32(colours);
    o.u32(0);
}

}  // namespace

bool WriteBmp8(const std::string& path, const Canvas& c) {
    std::map<uint32_t, uint8_t> index;
    std::vector<Rgb> palette;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgb p = c.at(x, y);
            const uint32_t key = (p.r << 16) | (p.g << 8) | p.b;
            if (index.count(key)) continue;
            if (palette.size() == 256) return false;
            index[key] = static_cast<uint8_t>(palette.size());
            palette.push_back(p);
        }
    const int stride = RowStride(c.width(), 8);
    const uint32_t imageSize = static_cast<uint32_t>(stride * c.height());
    const uint32_t offset = 14 + 40 + 4 * 256;
    Bytes o;
    o.u8('B');
    o.u8('M');
    o.u32(offset + imageSize);
    o.u32(0);
    o.u32(offset);
    InfoHeader(o, c.width(), c.height(), 8, imageSize, 256);
    for (int i = 0; i < 256; ++i) {
        const Rgb p = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{};
        o.u8(p.b);
        o.u8(p.g);
        o.u8(p.r);
        o.u8(0);
    }
    for (int y = c.height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.width(); ++x) {
            const Rgb p = c.at(x, y);
            o.u8(index[(p.r << 16) | (p.g << 8) | p.b]);
        }
        for (int pad = c.width(); pad < stride; ++pad) o.u8(0);
    }
    return Save(path, o.b);
}

bool WriteBmp24(const std::string& path, const Canvas& c) {
    const int stride = RowStride(c.width(), 24);
    const uint32_t imageSize = static_cast<uint32_t>(stride * c.height());
    Bytes o;
    o.u8('B');
    o.u8('M');
    o.u32(54 + imageSize);
    o.u32(0);
    o.u32(54);
    InfoHeader(o, c.width(), c.height(), 24, imageSize, 0);
    for (int y = c.height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.width(); ++x) {
            const Rgb p = c.at(x, y);
            o.u8(p.b);
            o.u8(p.g);
            o.u8(p.r);
        }
        for (int pad = c.width() * 3; pad < stride; ++pad) o.u8(0);
    }
    return Save(path, o.b);
}

bool WriteIco(const std::string& path, const std::vector<Canvas>& images) {
    std::vector<Bytes> bodies;
    for (const Canvas& c : images) {
        Bytes b;
        const int maskStride = RowStride(c.width(), 1);
        const uint32_t size = static_cast<uint32_t>(c.width() * c.height() * 4 +
                                                    maskStride * c.height());
        InfoHeader(b, c.width(), c.height() * 2, 32, size, 0);
        for (int y = c.height() - 1; y >= 0; --y)
            for (int x = 0; x < c.width(); ++x) {
                const Rgb p = c.at(x, y);
                b.u8(p.b);
                b.u8(p.g);
                b.u8(p.r);
                b.u8(c.opaque(x, y) ? 255 : 0);
            }
        for (int y = c.height() - 1; y >= 0; --y) {
            std::vector<uint8_t> row(static_cast<size_t>(maskStride), 0);
            for (int x = 0; x < c.width(); ++x)
                if (!c.opaque(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            b.b.insert(b.b.end(), row.begin(), row.end());
        }
        bodies.push_back(b);
    }
    Bytes o;
    o.u16(0);
    o.u16(1);
    o.u16(static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        o.u8(images[i].width() >= 256 ? 0 : images[i].width());
        o.u8(images[i].height() >= 256 ? 0 : images[i].height());
        o.u8(0);
        o.u8(0);
        o.u16(1);
        o.u16(32);
        o.u32(static_cast<uint32_t>(bodies[i].b.size()));
        o.u32(offset);
        offset += static_cast<uint32_t>(bodies[i].b.size());
    }
    for (const Bytes& b : bodies) o.b.insert(o.b.end(), b.b.begin(), b.b.end());
    return Save(path, o.b);
}

bool WriteWav(const std::string& path, int channels, int sampleRate, int bitsPerSample,
              const std::vector<int16_t>& samples) {
    const uint32_t bytesPerSample = static_cast<uint32_t>(bitsPerSample / 8);
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    Bytes o;
    o.tag("RIFF");
    o.u32(36 + dataSize);
    o.tag("WAVE");
    o.tag("fmt ");
    o.u32(16);
    o.u16(1);  // PCM
    o.u16(static_cast<uint32_t>(channels));
    o.u32(static_cast<uint32_t>(sampleRate));
    o.u32(static_cast<uint32_t>(sampleRate) * channels * bytesPerSample);
    o.u16(static_cast<uint32_t>(channels) * bytesPerSample);
    o.u16(static_cast<uint32_t>(bitsPerSample));
    o.tag("data");
    o.u32(dataSize);
    for (int16_t s : samples) {
        if (bitsPerSample == 8)
            o.u8(static_cast<uint8_t>((s >> 8) + 128));
        else
            o.u16(static_cast<uint16_t>(s));
    }
    return Save(path, o.b);
}

}  // namespace resgen
