#include "panel/link/ByteRing.h"

#include <gtest/gtest.h>

namespace {

using ctrl::ByteRing;

TEST(ByteRing, HoldsAtMost4095Bytes) {
    ByteRing r;
    for (int i = 0; i < ByteRing::kCapacity; ++i) ASSERT_TRUE(r.Push(static_cast<uint8_t>(i)));
    EXPECT_EQ(r.Count(), 4095);
    EXPECT_EQ(r.Free(), 0);
    EXPECT_FALSE(r.Push(0xEE));
    EXPECT_EQ(r.Count(), 4095);
    uint8_t b = 0xFF;
    ASSERT_TRUE(r.Pop(b));
    EXPECT_EQ(b, 0);  // the oldest byte was not overwritten
}

TEST(ByteRing, IndicesWrapAt4096) {
    ByteRing r;
    uint8_t b = 0;
    for (int i = 0; i < 4096; ++i) {
        ASSERT_TRUE(r.Push(static_cast<uint8_t>(i)));
        ASSERT_TRUE(r.Pop(b));
        ASSERT_EQ(b, static_cast<uint8_t>(i));
    }
    EXPECT_EQ(r.head(), 0);
    EXPECT_EQ(r.tail(), 0);
    // Count across the wrap: head past the end, tail before it.
    for (int i = 0; i < 4090; ++i) r.Push(1), r.Pop(b);
    for (int i = 0; i < 10; ++i) r.Push(static_cast<uint8_t>(100 + i));
    EXPECT_EQ(r.tail(), 4090);
    EXPECT_EQ(r.head(), 4);
    EXPECT_EQ(r.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(r.Pop(b));
        EXPECT_EQ(b, 100 + i);
    }
    EXPECT_TRUE(r.Empty());
    EXPECT_FALSE(r.Pop(b));
}

TEST(ByteRing, ClearEmptiesIt) {
    ByteRing r;
    for (int i = 0; i < 50; ++i) r.Push(9);
    r.Clear();
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(r.head(), 0);
    EXPECT_EQ(r.tail(), 0);
}

}  // namespace
