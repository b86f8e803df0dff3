#include "panel/link/CommandCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ctrl;

struct EncodeCase {
    uint8_t command;
    int value;
    int digits;
    const char* argument;  // the characters after the command byte
};

class CommandEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(CommandEncoding, CommandByteThenFixedWidthUpperHex) {
    const EncodeCase c = GetParam();
    const EncodedCommand e = EncodeCommand(c.command, c.value, c.digits);
    ASSERT_GE(e.length, 1);
    EXPECT_EQ(e.bytes[0], c.command);
    const std::string argument(reinterpret_cast<const char*>(e.bytes.data()) + 1, e.length - 1);
    EXPECT_EQ(argument, c.argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandEncoding,
    ::testing::Values(EncodeCase{CMD_WAN_POWER, 1, 2, "01"},
                      EncodeCase{CMD_BRIGHTNESS, 156, 2, "9C"},
                      EncodeCase{CMD_BRIGHTNESS, 511, 2, "1F"},  // too wide: leading characters
                      EncodeCase{CMD_BRIGHTNESS, 255, 2, "FF"},
                      EncodeCase{CMD_BRIGHTNESS, 6, 2, "06"},
                      EncodeCase{CMD_SPEED_MODE, 1, 1, "1"},
                      EncodeCase{CMD_FULL_SPEED, 6, 1, "6"},
                      EncodeCase{CMD_ORIENTATION, 10, 1, "A"},
                      EncodeCase{CMD_ORIENTATION, 0x1F, 1, "1"},
                      EncodeCase{0xF3, 0xABCDEF, 6, "ABCDEF"},
                      EncodeCase{0xF3, 0x12, 6, "000012"},
                      EncodeCase{0xF3, 0x7FFFFFFF, 6, "7FFFFF"},
                      EncodeCase{0xF3, -1, 6, "FFFFFF"},
                      EncodeCase{0xF3, -1, 1, "F"},
                      // Digit counts outside 1..6: the command byte alone.
                      EncodeCase{CMD_PUSH_BEGIN, 1, 0, ""},
                      EncodeCase{CMD_PUSH_BEGIN, 1, 7, ""},
                      EncodeCase{CMD_PUSH_BEGIN, 1, -1, ""},
                      EncodeCase{CMD_PUSH_BEGIN, 1, 1000, ""}));

}  // namespace
