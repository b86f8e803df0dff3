#include "camera/CaptureSettings.h"

#include <gtest/gtest.h>

#include "camera/SaveFileName.h"

namespace {

using camera::VideoFormat;
using camera::VideoSize;

TEST(PreviewRateMs, FramesPerSecondBecomeTruncatedMilliseconds) {
    const struct {
        int index;
        unsigned ms;
    } cases[] = {{29, 33}, {24, 40}, {14, 66}, {6, 142}, {0, 1000}, {1, 500}, {2, 333}};
    for (const auto& c : cases) EXPECT_EQ(camera::PreviewRateMs(c.index), c.ms) << c.index + 1 << " fps";
}

TEST(PreviewRateMs, NothingOutsideTheList) {
    for (int index : {-1, 30, 1000}) EXPECT_FALSE(camera::PreviewRateMs(index)) << index;
}

TEST(SizeList, EntriesInTableOrder) {
    const char* const expected[] = {"160x120", "176x144", "320x240", "352x288", "640x480", "1280x1024"};
    for (size_t i = 0; i < camera::kVideoSizes.size(); ++i)
        EXPECT_EQ(camera::SizeEntryText(camera::kVideoSizes[i]), expected[i]);
}

TEST(SizeList, FindsOnlyExactRows) {
    const struct {
        VideoSize size;
        int index;  // -1: none
    } cases[] = {{{160, 120}, 0}, {{640, 480}, 4}, {{1280, 1024}, 5},
                 {{1024, 768}, -1}, {{640, 481}, -1}, {{480, 640}, -1}, {{0, 0}, -1}};
    for (const auto& c : cases) {
        const auto found = camera::FindSizeEntry(c.size);
        EXPECT_EQ(found.value_or(-1), c.index) << c.size.width << "x" << c.size.height;
    }
}

VideoFormat FormatOf(int width, int height, unsigned bitCount) {
    VideoFormat f;
    for (size_t i = 0; i < VideoFormat::kSize; ++i) f.bytes()[i] = static_cast<uint8_t>(0xA0 + i);
    auto put = [&](size_t at, uint32_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) f.bytes()[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(4, static_cast<uint32_t>(width), 4);
    put(8, static_cast<uint32_t>(height), 4);
    put(14, bitCount, 2);
    return f;
}

TEST(VideoFormat, ResizeSetsSizeAndImageBytesAndKeepsTheRest) {
    const struct {
        unsigned bitCount;
        VideoSize to;
        uint32_t sizeImage;
    } cases[] = {
        {24, {320, 240}, 320u * 240 * 3},
        {16, {176, 144}, 176u * 144 * 2},
        {32, {1280, 1024}, 1280u * 1024 * 4},
        {12, {640, 480}, 640u * 480 * 1},  // whole bytes per pixel, truncated
        {4, {160, 120}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitCount);
        VideoFormat f = FormatOf(640, 480, c.bitCount);
        const VideoFormat before = f;
        f.Resize(c.to);
        EXPECT_EQ(f.width(), c.to.width);
        EXPECT_EQ(f.height(), c.to.height);
        EXPECT_EQ(f.sizeImage(), c.sizeImage);
        for (size_t i = 0; i < VideoFormat::kSize; ++i) {
            if ((i >= 4 && i < 12) || (i >= 20 && i < 24)) continue;
            EXPECT_EQ(f.bytes()[i], before.bytes()[i]) << "byte " << i;
        }
    }
}

TEST(VideoFormat, PictureSizeOfDriverRecords) {
    const struct {
        int width, height;
        int expectedWidth, expectedHeight;  // 0: no picture
    } cases[] = {
        {640, 480, 640, 480}, {320, -240, 320, 240}, {0, 480, 0, 0},
        {-640, 480, 0, 0},    {640, 0, 0, 0},        {640, INT32_MIN, 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = FormatOf(c.width, c.height, 24).pictureSize();
        EXPECT_EQ(size ? size->width : 0, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size ? size->height : 0, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST(DefaultSaveName, FourteenDigitsYearFirstOn24HourClock) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* name;
    } cases[] = {
        {2008, 3, 15, 14, 25, 30, "20080315142530"},
        {2026, 12, 31, 23, 59, 59, "20261231235959"},
        {2000, 1, 1, 0, 0, 0, "20000101000000"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(camera::DefaultSaveName(t), c.name);
    }
}

}  // namespace
