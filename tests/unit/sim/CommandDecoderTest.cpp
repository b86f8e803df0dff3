/*
 * Drives the decoder that turns the panel's output bytes back into readable commands. Bytes are
 * fed report by report with a time, and finished commands are appended to a caller's list. A known
 * command ends at its last expected digit, an unknown one at the next command byte or at a flush,
 * and text belonging to no command comes out as stray. State is kept between feeds, so a command
 * may be spread over several reports until a reset drops it.
 */
#include "CommandDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::CommandDecoder;
using sim::DecodedCommand;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Feeds each chunk as one report and returns the texts of what came out,
// flushing at the end when asked.
std::vector<std::string> Decode(const std::vector<std::string>& chunks, bool flush = true) {
    // One decoder serves all chunks, so a command begun in one chunk can be finished by the next.
    CommandDecoder decoder;
    std::vector<DecodedCommand> out;
    double ms = 0;
    for (const std::string& chunk : chunks) {
        const auto bytes = Bytes(chunk);
        decoder.Feed(bytes.data(), bytes.size(), ms, out);
        ms += 40;
    }
    // Without this, a command still waiting for digits, or an unknown one with no end, would not
    // be in the result.
    if (flush) decoder.Flush(out);
    std::vector<std::string> texts;
    for (const DecodedCommand& c : out) texts.push_back(c.Text());
    return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(CommandDecoder, NamesEveryCommandOfThePanel) {
    struct Case {
        // The literals are split after the command byte because a hex escape swallows every hex
        // digit that follows: \xE12B would be one oversized character. \xE0TaVuM needs no split,
        // as T is not a hex digit.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xE0TaVuM", "E0 sync TaVuM"},
        {"\xE1" "2B", "E1 brightness 2B"},
        {"\xE3" "1", "E3 calibrate 1"},
        {"\xE4" "01", "E4 wan 01"},
        {"\xE5" "0", "E5 speed 0"},
        {"\xE6" "1", "E6 bluetooth 1"},
        {"\xE7" "4", "E7 full-speed 4"},
        {"\xE8" "1", "E8 camera 1"},
        {"\xE9" "1", "E9 push-begin 1"},
        {"\xEA" "3", "EA orientation 3"},
    };
    for (const Case& c : cases) {
        // No flush here, so each command has to complete from its own bytes alone.
        EXPECT_EQ(Decode({c.bytes}, false), Texts{c.text}) << c.text;
    }
}

TEST(CommandDecoder, KnownCommandsComeOutAsSoonAsTheirLastDigitArrives) {
    CommandDecoder decoder;
    std::vector<DecodedCommand> out;
    const auto first = Bytes("\xE1" "9");
    decoder.Feed(first.data(), first.size(), 10.0, out);
    // Brightness takes two digits, so after the 9 the command is pending and nothing comes out
    // yet.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.HasPending());
    EXPECT_FALSE(decoder.HasOpenEnded()) << "a pause does not end it";
    const auto second = Bytes("C");
    decoder.Feed(second.data(), second.size(), 50.0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text(), "E1 brightness 9C");
    // Hex 9C is 9 * 16 + 12 = 156.
    EXPECT_EQ(out[0].Value(), 156);
    EXPECT_DOUBLE_EQ(out[0].ms, 50.0);  // the report that completed it
    EXPECT_FALSE(decoder.HasPending());
}

TEST(CommandDecoder, CommandsStraddlingReportsAndPaddingZeros) {
    // A state push cut into 8-byte reports with no regard to command
    // boundaries, each report with its id byte and zero padding.
    const std::string stream = "\xE9" "1" "\xE1" "3C" "\xE4" "01" "\xE5" "0" "\xE6" "1" "\xE8" "0"
                               "\xE7" "4";
    std::vector<std::string> reports;
    for (std::size_t i = 0; i < stream.size(); i += 8) {
        // The zero id byte in front must vanish in decoding: it is neither a command nor stray
        // text.
        std::string r(1, '\0');
        r += stream.substr(i, 8);
        r.resize(9, '\0');
        reports.push_back(r);
    }
    EXPECT_EQ(Decode(reports, false),
              (Texts{"E9 push-begin 1", "E1 brightness 3C", "E4 wan 01", "E5 speed 0",
                     "E6 bluetooth 1", "E8 camera 0", "E7 full-speed 4"}));
}

TEST(CommandDecoder, WrongDigitCountsShowUp) {
    struct Case {
        std::vector<std::string> chunks;
        Texts texts;
    } cases[] = {
        // Too few digits: the next command byte cuts it short.
        {{"\xE1" "9\xE4" "01"}, {"E1 brightness 9 (incomplete)", "E4 wan 01"}},
        // Too many: the extra digit is stray text.
        {{"\xE1" "09C\xE4" "01"}, {"E1 brightness 09", "-- stray C", "E4 wan 01"}},
        // Still waiting at the end.
        {{"\xE4" "0"}, {"E4 wan 0 (incomplete)"}},
        // A command with nothing after it, then another.
        {{"\xE5\xE6" "1"}, {"E5 speed (incomplete)", "E6 bluetooth 1"}},
    };
    // Decode flushes by default, which is what brings out the lone "E4 wan 0". In the case with
    // 09C, the command is complete at 09, so the C belongs to nothing and becomes stray.
    for (const Case& c : cases) EXPECT_EQ(Decode(c.chunks), c.texts);
}

TEST(CommandDecoder, UnknownCommandsRunToTheNextCommandByteOrFlush) {
    // The argument gathers 05 and 7 across two reports until the E1 byte closes it; E1 then
    // completes on its own second digit, so no flush is needed.
    EXPECT_EQ(Decode({"\xE2" "05", "7\xE1" "10"}, false), (Texts{"E2 other 057", "E1 brightness 10"}));
    EXPECT_EQ(Decode({"\xF0" "AB"}, false), Texts{});
    EXPECT_EQ(Decode({"\xF0" "AB"}, true), Texts{"F0 other AB"});
    // A control byte other than zero also opens an unknown command, here with an empty argument.
    EXPECT_EQ(Decode({"\x01"}, true), Texts{"01 other"});

    // Only these end with a quiet spell (the simulator flushes them then).
    CommandDecoder decoder;
    std::vector<DecodedCommand> out;
    const auto unknown = Bytes("\xF0" "A");
    decoder.Feed(unknown.data(), unknown.size(), 0.0, out);
    EXPECT_TRUE(decoder.HasOpenEnded());
}

TEST(CommandDecoder, TextBeforeAnyCommandIsStray) {
    // Stray characters are gathered into one entry, not reported one by one.
    EXPECT_EQ(Decode({"xy\xE0TaVuM"}), (Texts{"-- stray xy", "E0 sync TaVuM"}));
}

TEST(CommandDecoder, ResetForgetsAHalfCommand) {
    CommandDecoder decoder;
    std::vector<DecodedCommand> out;
    const auto half = Bytes("\xE1" "9");
    decoder.Feed(half.data(), half.size(), 0, out);
    // Without the reset, the E4 byte would first push out "E1 brightness 9 (incomplete)" and the
    // list would hold two entries.
    decoder.Reset();
    const auto next = Bytes("\xE4" "01");
    decoder.Feed(next.data(), next.size(), 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text(), "E4 wan 01");
}

TEST(CommandDecoder, ValueReadsHexArguments) {
    struct Case {
        std::string argument;
        // -1 means the argument is empty, not hex or too long. Seven digits are the limit, since
        // FFFFFFFF does not fit a 32-bit long.
        long value;
    } cases[] = {{"9C", 156}, {"01", 1}, {"ff", 255}, {"", -1}, {"TaVuM", -1}, {"1G", -1},
                 {"FFFFFFF", 0xFFFFFFF}, {"FFFFFFFF", -1}};
    for (const Case& c : cases) {
        DecodedCommand d;
        d.code = 0xE1;
        d.argument = c.argument;
        EXPECT_EQ(d.Value(), c.value) << c.argument;
    }
}

TEST(CommandDecoder, UnprintableArgumentBytesShowAsHex) {
    DecodedCommand d;
    d.code = 0xE2;
    d.name = "other";
    // 7F is the delete character, which would be invisible in a log, so the text shows its code in
    // angle brackets.
    d.argument = std::string("A\x7F", 2);
    EXPECT_EQ(d.Text(), "E2 other A<7F>");
}

TEST(CommandDecoder, TextMatchesAtWordBoundaries) {
    struct Case {
        const char* text;
        const char* prefix;
        // A prefix matches if the text ends there or a space follows. So "E1 brightness 2" accepts
        // "2 (incomplete)" but not "2B", and E2 with 05 does not accept 051.
        bool match;
    } cases[] = {
        {"E1 brightness 2B", "E1", true},
        {"E1 brightness 2B", "E1 brightness 2B", true},
        {"E1 brightness 2B", "E1 brightness", true},
        {"E1 brightness 2B", "E1 brightness 2", false},
        {"E1 brightness 2B", "E", false},
        {"E1 brightness 2B", "E4", false},
        {"E1 brightness 2 (incomplete)", "E1 brightness 2", true},
        {"E2 other 051", "E2 other 05", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::TextMatches(c.text, c.prefix), c.match) << c.text << " / " << c.prefix;
    }
}
