/*
 * Feeds text to the frame parser one byte at a time and compares the messages it delivers as pairs
 * of kind and value. A frame runs from "@" to ")", and unfinished text stays in the parser between
 * calls, so each test starts with a fresh one. Besides the messages, the tests watch whether a
 * frame is still open and how much text is held. The two lookups, for the kind and for the value,
 * are also tested alone on whole strings.
 */
#include "panel/link/FrameParser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ctrl;
using Messages = std::vector<std::pair<int, int>>;

// Collects a pair whenever Feed reports a finished message, copying it at once because the same m
// is reused for the next byte. The parser comes in by reference, so a frame left open here goes on
// in the next call.
Messages FeedAll(FrameParser& parser, const std::string& text) {
    Messages out;
    ControllerMessage m;
    for (char c : text)
        if (parser.Feed(static_cast<uint8_t>(c), m)) out.emplace_back(m.kind, m.value);
    return out;
}

struct ParseCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // A std::string rather than a pointer, because two inputs contain a zero byte.
    std::string input;
    Messages expected;
};

class FrameParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FrameParsing, DeliversWellFormedMessagesOnly) {
    FrameParser parser;
    EXPECT_EQ(FeedAll(parser, GetParam().input), GetParam().expected);
    // A frame that delivers nothing must still be closed by its ")".
    EXPECT_FALSE(parser.inFrame());
}

// The inputs with a zero byte pass their length, 7, since a string built from the bare literal
// would stop at the zero and lose the ")". Leading zeros do not count towards the limit of nine
// digits, while 1000000000 is dropped although it fits an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameParsing,
    ::testing::Values(
        ParseCase{"BytesAroundIgnored", "xx@SK(49)yy", {{0, 49}}},
        ParseCase{"EveryKind", "@SK(1)@TC(1)@LB(60)@XH(3)@PE(1)@SM(0)@BT(2)@CM(1)",
                  {{0, 1}, {1, 1}, {2, 60}, {3, 3}, {4, 1}, {5, 0}, {6, 2}, {7, 1}}},
        ParseCase{"NoDigit", "@SK()", {}},
        ParseCase{"UnknownPrefix", "@ZZ(5)", {}},
        ParseCase{"LowerCasePrefix", "@sk(5)", {}},
        ParseCase{"DigitsStopAtOtherCharacter", "@SK(4x)", {{0, 4}}},
        ParseCase{"LeadingZeros", "@SK(007)", {{0, 7}}},
        ParseCase{"Zero", "@SK(0)", {{0, 0}}},
        ParseCase{"SecondAtSignIsData", "@SK(@TC(1)", {}},
        ParseCase{"DoubleAtSign", "@@SK(1)@LB(9)", {{2, 9}}},
        ParseCase{"CloseOutsideFrame", ")5)@LB(60)", {{2, 60}}},
        ParseCase{"UnknownThenKnown", "@ZZ(5)@PE(0)", {{4, 0}}},
        ParseCase{"NineDigits", "@LB(999999999)", {{2, 999999999}}},
        ParseCase{"TenDigitsDropped", "@LB(1000000000)@LB(5)", {{2, 5}}},
        ParseCase{"HugeDropped", "@LB(99999999999999999999)@SM(1)", {{5, 1}}},
        ParseCase{"ManyLeadingZerosFit", "@SK(00000000000000000042)", {{0, 42}}},
        ParseCase{"ControlBytesInFrame", std::string("@SK(\x01\x02)@SK(5)"), {{0, 5}}},
        ParseCase{"ZeroByteEndsTheText", std::string("@SK(7\0)", 7), {{0, 7}}},
        ParseCase{"ZeroByteBeforePrefix", std::string("@\0SK(7)", 7), {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(FrameParser, MessageSplitOverFeeds) {
    FrameParser parser;
    EXPECT_TRUE(FeedAll(parser, "@LB(1").empty());
    EXPECT_TRUE(parser.inFrame());
    // The digits "1" and "20" come from different calls and must join to 120.
    EXPECT_EQ(FeedAll(parser, "20)"), (Messages{{2, 120}}));
}

// The accumulator holds 4099 characters and the terminator.
TEST(FrameParser, LongestFrameThatFitsIsDelivered) {
    FrameParser parser;
    // Four characters of prefix, 4093 zeros, the "7" and the ")" add up to 4099. The zeros lead
    // the number, so its value stays 7.
    const std::string frame = "@SK(" + std::string(4093, '0') + "7)";  // 4099 characters
    ASSERT_EQ(frame.size(), 4099u);
    EXPECT_EQ(FeedAll(parser, frame), (Messages{{0, 7}}));
}

TEST(FrameParser, FrameOneByteTooLongIsDropped) {
    FrameParser parser;
    const std::string frame = "@SK(" + std::string(4094, '0') + "7)";  // 4100 characters
    // The short frame behind the dropped one shows that the parser recovers without a Reset.
    EXPECT_EQ(FeedAll(parser, frame + "@SK(8)"), (Messages{{0, 8}}));
}

TEST(FrameParser, OverlongFrameIsIgnoredUpToItsClose) {
    FrameParser parser;
    // Past 4099 characters the frame is gone; the rest of it, its ")"
    // included, is outside any frame and delivers nothing.
    const std::string text = "@LB(" + std::string(6000, '1') + ")@PE(1)";
    EXPECT_EQ(FeedAll(parser, text), (Messages{{4, 1}}));
    EXPECT_EQ(parser.length(), 0);
}

TEST(FrameParser, AtSignThatFindsTheAccumulatorFullStartsANewFrame) {
    FrameParser parser;
    // "@" and 4098 letters fill all 4099 places. With room left a second "@" would be plain data;
    // here it opens a new frame, which delivers 9.
    const std::string text = "@" + std::string(4098, 'A') + "@SK(9)";
    EXPECT_EQ(FeedAll(parser, text), (Messages{{0, 9}}));
}

TEST(FrameParser, ResetClosesTheFrame) {
    FrameParser parser;
    FeedAll(parser, "@LB(12");
    parser.Reset();
    EXPECT_FALSE(parser.inFrame());
    EXPECT_EQ(parser.length(), 0);
    // Had the old text survived the reset, this would complete "@LB(123)" and deliver 123.
    EXPECT_TRUE(FeedAll(parser, "3)").empty());
}

struct KindCase {
    const char* text;
    int kind;
};

TEST(FrameParser, FindMessageKindTakesTheFirstPrefixInTableOrder) {
    // "@CM(@SK(1)" gives 0 although "@CM(" stands first in the text: the order of the table
    // decides, not the position. "x@LB(" shows that a prefix counts anywhere and needs neither
    // digits nor a close.
    const KindCase cases[] = {
        {"@SK(1)", 0}, {"@TC(1)", 1}, {"@LB(1)", 2}, {"@XH(1)", 3}, {"@PE(1)", 4},
        {"@SM(1)", 5}, {"@BT(1)", 6}, {"@CM(1)", 7}, {"@CM(@SK(1)", 0}, {"x@LB(", 2},
        {"@ZZ(1)", -1}, {"@SK", -1}, {"", -1}, {")", -1},
    };
    for (const KindCase& c : cases) EXPECT_EQ(FindMessageKind(c.text), c.kind) << c.text;
    EXPECT_EQ(FindMessageKind(nullptr), -1);
}

struct ValueCase {
    const char* text;
    int value;
};

TEST(FrameParser, ParseMessageValueReadsDigitsAfterThePrefixPosition) {
    // Digits are read from the fifth character on, whatever comes before. In "x@SK(5)" that
    // character is "(", so the result is -1, the same answer as for no digits or too large a
    // number.
    const ValueCase cases[] = {
        {"@SK(49)", 49},   {"@SK()", -1},        {"@SK(4x)", 4},   {"@SK(007)", 7},
        {"@SK(0)", 0},     {"@SK(", -1},         {"@SK", -1},      {"", -1},
        {"x@SK(5)", -1},   {"@SK(2147483647)", -1}, {"@SK(999999999)", 999999999},
        {"@SK(0999999999)", 999999999},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(ParseMessageValue(c.text), c.value) << c.text;
    EXPECT_EQ(ParseMessageValue(nullptr), -1);
}

}  // namespace
