/*
 * Checks the small command language that drives the simulator. One line is parsed into one action:
 * text to send, a raw report, a setting, a wait or an expectation about the panel's answer. Short
 * forms are expanded while parsing, so the rest of the simulator sees finished text. A whole
 * script is parsed line by line into numbered steps, and its first bad line makes it fail with a
 * message.
 */
#include "SimScript.h"

#include <gtest/gtest.h>

using sim::ParseSimLine;
using sim::SimAction;
using Kind = sim::SimAction::Kind;

TEST(SimScript, SendingText) {
    struct Case {
        const char* line;
        // A line starting with @ is sent as it stands once outer blanks and the carriage return
        // are trimmed. The send form also allows junk around a command and keeps inner spaces, and
        // "key 49" is short for @SK(49).
        const char* text;
    } cases[] = {
        {"@LB(60)", "@LB(60)"},
        {"  @SK(49)  \r", "@SK(49)"},
        {"send xx@SK(49)yy", "xx@SK(49)yy"},
        {"send @SK( 4 )", "@SK( 4 )"},
        {"key 49", "@SK(49)"},
        {"KEY 7", "@SK(7)"},
        {"lb 60", "@LB(60)"},
        {"tc 1", "@TC(1)"},
        {"pe 0", "@PE(0)"},
        {"cm 1", "@CM(1)"},
        {"xh 12", "@XH(12)"},
    };
    for (const auto& c : cases) {
        const auto p = ParseSimLine(c.line);
        ASSERT_TRUE(p.ok) << c.line << ": " << p.error;
        EXPECT_EQ(p.action.kind, Kind::Send) << c.line;
        EXPECT_EQ(p.action.text, c.text) << c.line;
        // Cut offsets come from the split form; plain sending leaves the reports at full length.
        EXPECT_TRUE(p.action.cuts.empty());
    }
}

TEST(SimScript, SplitRawAndSize) {
    auto p = ParseSimLine("split 4,1 @LB(120)");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.action.text, "@LB(120)");
    // Offsets are kept as written, not sorted; splitting into reports accepts them in any order.
    EXPECT_EQ(p.action.cuts, (std::vector<std::size_t>{4, 1}));

    p = ParseSimLine("raw 00 40 53 4b 28 34 39 29 00");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.action.kind, Kind::Raw);
    // Raw bytes are pairs of hex digits for the entire report, id byte and padding included, so
    // nothing is added: 40 53 4b is @SK.
    EXPECT_EQ(p.action.report, (sim::Report{0, '@', 'S', 'K', '(', '4', '9', ')', 0}));

    p = ParseSimLine("size 64");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.action.kind, Kind::ReportSize);
    EXPECT_EQ(p.action.size, 64u);
}

TEST(SimScript, ControlActions) {
    struct Case {
        const char* line;
        Kind kind;
    } cases[] = {
        {"", Kind::None},       {"   ", Kind::None},   {"# a comment", Kind::None},
        {"drop", Kind::Drop},   {"back", Kind::Back},  {"quit", Kind::Quit},
        {"exit", Kind::Quit},   {"help", Kind::Help},  {"sync off", Kind::Sync},
        {"wait 500", Kind::Wait},
    };
    for (const auto& c : cases) {
        const auto p = ParseSimLine(c.line);
        // Blank lines and comments are valid and yield the kind None, so they are no errors in a
        // script.
        ASSERT_TRUE(p.ok) << c.line << ": " << p.error;
        EXPECT_EQ(p.action.kind, c.kind) << c.line;
    }
    EXPECT_FALSE(ParseSimLine("sync off").action.on);
    EXPECT_TRUE(ParseSimLine("sync ON").action.on);
    EXPECT_EQ(ParseSimLine("wait 500").action.ms, 500);
}

TEST(SimScript, Expectations) {
    struct Case {
        const char* line;
        // Stored in the decoder's own wording so that it can be compared with decoded text: "e1
        // 3C" gains the name and becomes "E1 brightness 3C". A code alone stays bare and so fits
        // any argument.
        const char* expect;
        // The time limit in milliseconds; "within" replaces the default.
        int ms;
    } cases[] = {
        {"expect E1", "E1", sim::kDefaultExpectMs},
        {"expect e1 3C", "E1 brightness 3C", sim::kDefaultExpectMs},
        {"expect E1 brightness 3C", "E1 brightness 3C", sim::kDefaultExpectMs},
        {"expect E4 01 within 2000", "E4 wan 01", 2000},
        {"expect E0 TaVuM", "E0 sync TaVuM", sim::kDefaultExpectMs},
        {"expect E2 05", "E2 other 05", sim::kDefaultExpectMs},
        {"expect E9 within 100", "E9", 100},
    };
    for (const auto& c : cases) {
        const auto p = ParseSimLine(c.line);
        ASSERT_TRUE(p.ok) << c.line << ": " << p.error;
        EXPECT_EQ(p.action.kind, Kind::Expect);
        EXPECT_EQ(p.action.expect, c.expect) << c.line;
        EXPECT_EQ(p.action.ms, c.ms) << c.line;
    }
}

TEST(SimScript, BadLinesSayWhy) {
    // Covers missing, malformed and surplus words as well as limits: 1 and 1025 are outside the
    // allowed report sizes, ten digits are too many for a number, and "drop now" has a word too
    // many.
    const char* lines[] = {
        "send",        "key",          "key x",         "key -1",       "lb 1234567890",
        "raw",         "raw 0",        "raw zz",        "wait",         "wait soon",
        "expect",      "expect Z1",    "expect 00",     "expect E1 1 2", "expect E1 within x",
        "sync maybe",  "size 1",       "size 1025",     "split 3 ",     "split x,1 @SK(1)",
        "split 3,,4 @SK(1)", "dance",  "drop now",
    };
    for (const char* line : lines) {
        const auto p = ParseSimLine(line);
        EXPECT_FALSE(p.ok) << line;
        // A refusal without a reason would leave a script's writer guessing.
        EXPECT_FALSE(p.error.empty()) << line;
    }
}

TEST(SimScript, ScriptsKeepLineNumbersAndStopAtTheFirstBadLine) {
    std::vector<sim::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(sim::ParseSimScript("# start\r\nwait 10\r\n\r\nkey 66\nexpect E1", steps, error));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[1].action.text, "@SK(66)");
    EXPECT_EQ(steps[2].line, 5);

    EXPECT_FALSE(sim::ParseSimScript("wait 10\nbogus\nkey 1\n", steps, error));
    // rfind with position 0 tests the start of the message only, leaving the wording after the
    // line number free.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}
