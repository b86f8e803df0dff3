/*
 * Pins the relay's filter to messages 2024 and 2026: their neighbours 2025 and 2027, zero and the
 * largest unsigned value are refused.
 */
#include "relay/RelayRule.h"

#include <gtest/gtest.h>

TEST(RelayRule, PassesOnlyTheTwoWanRequests) {
    struct Case {
        unsigned message;
        bool relayed;
    } cases[] = {
        {2024, true},  {2026, true},  {2025, false}, {2027, false}, {0x408, false},
        {0x409, false}, {0x0012, false}, {0x0010, false}, {0, false}, {0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) EXPECT_EQ(relay::IsRelayed(c.message), c.relayed) << c.message;
}
