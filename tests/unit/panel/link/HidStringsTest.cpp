/*
 * Tests three separate helpers of the HID link: one recognises the controller's interface by its
 * device path, one turns a two-byte product string into plain characters, and one tells from a
 * read error number whether the device is gone. They share no state, so the tests pass fixed
 * inputs and compare results.
 */
#include "panel/link/HidStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ctrl;

struct PathCase {
    const char* path;
    bool controller;
};

TEST(HidStrings, ControllerInterfaceIsMI05InAnyCase) {
    // The text "MI_05" alone decides, wherever it stands; matching vendor and product numbers are
    // not enough, as the "mi_04" path shows.
    const PathCase cases[] = {
        {"\\\\?\\hid#vid_04d8&pid_010a&mi_05#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", true},
        {"\\\\?\\HID#VID_04D8&PID_010A&MI_05#7&1A2B", true},
        {"\\\\?\\hid#vid_04d8&pid_010a&Mi_05#x", true},
        {"MI_05", true},
        {"\\\\?\\hid#vid_04d8&pid_010a&mi_04#7&1a2b", false},
        {"\\\\?\\hid#vid_04d8&pid_010a&mi_50#7&1a2b", false},
        {"\\\\?\\hid#vid_04d8&pid_010a#7&1a2b", false},
        {"mi-05", false},
        {"", false},
    };
    for (const PathCase& c : cases) EXPECT_EQ(IsControllerInterfacePath(c.path), c.controller) << c.path;
    EXPECT_FALSE(IsControllerInterfacePath(nullptr));
}

// Puts each character at an even offset and leaves a zero after it, which is UTF-16 little-endian
// for ASCII text. Text beyond size is cut, so 32 bytes hold 16 characters and then no terminator.
std::vector<uint8_t> Utf16(const std::string& text, size_t size) {
    std::vector<uint8_t> raw(size, 0);
    for (size_t i = 0; i < text.size() && 2 * i < size; ++i) raw[2 * i] = static_cast<uint8_t>(text[i]);
    return raw;
}

TEST(HidStrings, ProductStringIsNarrowed) {
    // One place more than the 32 raw bytes, for the terminator in the case where none of them is
    // zero.
    char out[33];
    const auto raw = Utf16("TavControl", 32);  // ten characters, twenty bytes
    NarrowProductString(raw.data(), 32, out, sizeof out);
    EXPECT_STREQ(out, "TavControl");

    const auto longer = Utf16("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 32);  // cut at 16 characters
    NarrowProductString(longer.data(), 32, out, sizeof out);
    EXPECT_STREQ(out, "ABCDEFGHIJKLMNOP");

    std::vector<uint8_t> full(32, 'x');  // 32 non-zero bytes fill the text exactly
    NarrowProductString(full.data(), 32, out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(32, 'x'));

    const std::vector<uint8_t> empty(32, 0);
    NarrowProductString(empty.data(), 32, out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST(HidStrings, NarrowingNeverPassesTheOutput) {
    std::vector<uint8_t> full(32, 'y');
    // The call is told of five places out of six: four letters and the terminator fit, and the "#"
    // in the sixth must survive.
    char small[6];
    std::fill(std::begin(small), std::end(small), '#');
    NarrowProductString(full.data(), 32, small, 5);
    EXPECT_STREQ(small, "yyyy");
    EXPECT_EQ(small[5], '#');
}

}  // namespace

#include "panel/link/LinkErrors.h"

namespace {

// The second list matters as much as the first: a wrong yes there would take a cancelled read, or
// error 0, for an unplugged controller.
TEST(LinkErrors, OnlyAGoneDeviceEndsTheLink) {
    // Gone: HID removal, the interface's pipe broken (the simulated
    // controller unplugged).
    for (uint32_t error : {2u, 6u, 22u, 31u, 55u, 109u, 232u, 233u, 1167u, 1617u})
        EXPECT_TRUE(ctrl::ReadErrorMeansDeviceGone(error)) << error;
    // A cancelled read (closing the link), more data, anything else.
    for (uint32_t error : {0u, 234u, 995u, 997u, 5u, 1460u})
        EXPECT_FALSE(ctrl::ReadErrorMeansDeviceGone(error)) << error;
}

}  // namespace
