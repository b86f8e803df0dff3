/*
 * Checks how text is cut into the fixed-size input reports a device sends, and how it is joined
 * again. Each report is one zero id byte, then text, then zeros up to the full size, so a report
 * of n bytes carries at most n - 1 characters. Optional cuts force a new report at chosen text
 * offsets. Since zero serves as both id and padding, the way back simply drops all zeros.
 */
#include "InputReports.h"

#include <gtest/gtest.h>

#include <string>

using sim::Report;
using sim::SplitIntoReports;

namespace {

// Callers build the string with an explicit length, because their literals begin with a zero and
// would otherwise end there.
Report R(const std::string& s) { return Report(s.begin(), s.end()); }

}  // namespace

TEST(InputReports, FullReportsOfIdTextAndZeroPadding) {
    // @SK(49): seven characters in one 9-byte report, one zero of padding.
    EXPECT_EQ(SplitIntoReports("@SK(49)", 9), (std::vector<Report>{R(std::string("\0@SK(49)\0", 9))}));
    // Longer text: eight characters per report, the last one padded.
    EXPECT_EQ(SplitIntoReports("@LB(60)@SK(66)", 9),
              (std::vector<Report>{R(std::string("\0@LB(60)@", 9)),
                                   R(std::string("\0SK(66)\0\0", 9))}));
}

TEST(InputReports, SmallAndLargeReportSizes) {
    // The smallest usable size: one id byte and one character, so three characters take three
    // reports.
    EXPECT_EQ(SplitIntoReports("abc", 2),
              (std::vector<Report>{R(std::string("\0a", 2)), R(std::string("\0b", 2)),
                                   R(std::string("\0c", 2))}));
    const auto big = SplitIntoReports("@TC(1)", 64);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].size(), 64u);
    // The other 57 bytes of the 64 are padding after the id and six characters, and all of it has
    // to disappear again.
    EXPECT_EQ(sim::DataBytes(big), R("@TC(1)"));
}

TEST(InputReports, CutsBeginNewReports) {
    struct Case {
        // Offsets into the text, not into a report: 4 splits @LB(60) after the bracket. Offsets at
        // 0, at the end or beyond would make an empty piece and are ignored.
        std::vector<std::size_t> cuts;
        std::vector<std::string> pieces;
    } cases[] = {
        {{4}, {"@LB(", "60)"}},
        {{1, 4, 6}, {"@", "LB(", "60", ")"}},
        {{6, 1, 4, 4}, {"@", "LB(", "60", ")"}},  // any order, repeats
        {{0, 7, 100}, {"@LB(60)"}},                 // ignored offsets
    };
    for (const Case& c : cases) {
        const auto reports = SplitIntoReports("@LB(60)", 9, c.cuts);
        ASSERT_EQ(reports.size(), c.pieces.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            std::string expected(1, '\0');
            expected += c.pieces[i];
            // Every piece here has at most seven characters, so this only pads and does not
            // shorten.
            expected.resize(9, '\0');
            EXPECT_EQ(reports[i], R(expected)) << i;
        }
    }
}

TEST(InputReports, CutsAndFullReportsTogether) {
    // A cut at 10 in a 20-character text with 4-byte reports (3 characters).
    const std::string text = "abcdefghijklmnopqrst";
    const auto reports = SplitIntoReports(text, 4, {10});
    std::string joined;
    std::vector<std::size_t> sizes;
    for (const Report& r : reports) {
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(r[0], 0);
        std::size_t n = 0;
        // The first zero after the id marks the padding, which works because the text itself holds
        // no zeros.
        for (std::size_t i = 1; i < r.size() && r[i]; ++i, ++n) joined += static_cast<char>(r[i]);
        sizes.push_back(n);
    }
    EXPECT_EQ(joined, text);
    // Ten characters before the cut give 3, 3, 3 and 1; the cut starts a fresh report, and the
    // remaining ten do the same.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 3, 1, 3, 3, 3, 1}));
}

TEST(InputReports, NothingForEmptyTextOrBadSizes) {
    EXPECT_TRUE(SplitIntoReports("", 9).empty());
    EXPECT_TRUE(SplitIntoReports("abc", 0).empty());
    // Size 1 has room for the id byte alone, so no text could ever be sent.
    EXPECT_TRUE(SplitIntoReports("abc", 1).empty());
    EXPECT_TRUE(SplitIntoReports("abc", sim::kMaxReportSize + 1).empty());
    EXPECT_EQ(SplitIntoReports("abc", sim::kMaxReportSize).size(), 1u);
}

TEST(InputReports, DataBytesDropEveryZero) {
    // Zeros are dropped wherever they stand, even a second one between the id and the text.
    const std::vector<Report> reports = {R(std::string("\0TaV\0", 5)), R(std::string("\0\0uM", 4))};
    EXPECT_EQ(sim::DataBytes(reports), R("TaVuM"));
}
