#include "framework/TickExtender.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TickExtender, FollowsTheTickCountAcrossItsWraps) {
    struct Step {
        uint32_t now;
        uint64_t expected;
    };
    const Step steps[] = {
        {1000u, 1000u},
        {0xFFFFFFF0u, 0xFFFFFFF0u},
        {0x10u, 0x100000010u},            // wrapped once
        {0x0Fu, 0x100000010u},            // a reading just older: no jump back or ahead
        {0xF0000000u, 0x1F0000000u},
        {0x20u, 0x200000020u},            // wrapped twice
    };
    fx::TickExtender extender;
    for (const Step& s : steps) EXPECT_EQ(extender.Extend(s.now), s.expected) << s.now;
}

}  // namespace
