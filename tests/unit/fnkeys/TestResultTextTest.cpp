// The message "Test" shows for each answer of the shell.
#include "fnkeys/TestResultText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tested values from 33 up mean success and give nullptr; those up to 32 give a text, "Error :
// Unknown" where a code has none of its own, such as 1, 25 and -1. The rows 32 and 33 pin that
// limit.
TEST(TestResultText, EveryAnswerOfTheShell) {
    const struct {
        // Signed, so that -1 stays below the limit and counts as an error.
        std::intptr_t code;
        const char* text;  // nullptr: success, nothing shown
    } cases[] = {
        {0, "Error : The operating system is out of memory or resources."},
        {2, "Error : The specified file was not found."},
        {3, "Error : The specified path was not found."},
        {5, "Error : The operating system denied access to the specified file."},
        {8, "Error : There was not enough memory to complete the operation."},
        {11, "Error : The .exe file is invalid (non-Microsoft Win32\xA2\xE7 .exe or error in .exe image)."},
        {26, "Error : A sharing violation occurred."},
        {27, "Error : The file name association is incomplete or invalid."},
        {28, "Error : The DDE transaction could not be completed because the request timed out."},
        {29, "Error : The DDE transaction failed."},
        {30, "Error : The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE "
             "transactions were being processed."},
        {31, "Error : There is no application associated with the given file name extension. This error will "
             "also be returned if you attempt to print a file that is not printable."},
        {32, "Error : The specified dynamic-link library (DLL) was not found."},
        {1, "Error : Unknown"},
        {4, "Error : Unknown"},
        {25, "Error : Unknown"},
        {-1, "Error : Unknown"},
        {33, nullptr},
        {42, nullptr},
        {0x400000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const char* text = fnkeys::TestResultText(c.code);
        if (c.text) {
            // ASSERT rather than EXPECT: it leaves the test on nullptr, which must not reach the
            // std::string built next.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text), c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

TEST(TestResultText, RegisteredSignIsTheCodePage949Pair) {
    const std::string text = fnkeys::TestResultText(11);
    // The space after \xE7 ends the hex escape, which would otherwise take in any hex digits that
    // follow.
    EXPECT_NE(text.find("Win32\xA2\xE7 .exe"), std::string::npos);
    std::string high;
    // Read as unsigned char: where plain char is signed, \xA2 would be -94 and fail the comparison
    // with 0x80.
    for (unsigned char c : text)
        if (c >= 0x80) high += static_cast<char>(c);
    // Comparing the collected bytes checks their number and order too, so a second pair elsewhere
    // in the text fails.
    EXPECT_EQ(high, "\xA2\xE7") << "no other byte outside ASCII";
}

}  // namespace
