#include "panel/link/ByteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(int n, uint8_t first = 1) {
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

bool PutOne(CByteQueue& q, uint8_t byte) { return q.PutAll(&byte, 1); }

void Fill(CByteQueue& q, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(PutOne(q, static_cast<uint8_t>(i))) << "at " << i;
}

TEST(ByteQueue, StartsEmpty) {
    CByteQueue q;
    uint8_t b = 0xAA;
    EXPECT_EQ(q.Count(), 0);
    EXPECT_FALSE(q.Get(b));
    EXPECT_EQ(b, 0xAA);
}

TEST(ByteQueue, HoldsAtMost4191Bytes) {
    CByteQueue q;
    Fill(q, CByteQueue::kCapacity);
    EXPECT_EQ(q.Count(), 4191);
    EXPECT_FALSE(PutOne(q, 0x55));
    EXPECT_EQ(q.Count(), 4191);
    // The refused byte did not overwrite the oldest one.
    uint8_t b = 0xFF;
    ASSERT_TRUE(q.Get(b));
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(PutOne(q, 0x55));
}

TEST(ByteQueue, KeepsOrderAcrossTheWrap) {
    CByteQueue q;
    // Walk head and tail three times round the storage with a few bytes in
    // between.
    int next = 0, expect = 0;
    for (int round = 0; round < 3 * CByteQueue::kSize; ++round) {
        ASSERT_TRUE(PutOne(q, static_cast<uint8_t>(next++)));
        if (q.Count() > 5) {
            uint8_t b = 0;
            ASSERT_TRUE(q.Get(b));
            ASSERT_EQ(b, static_cast<uint8_t>(expect++));
        }
    }
    uint8_t b = 0;
    while (q.Get(b)) ASSERT_EQ(b, static_cast<uint8_t>(expect++));
    EXPECT_EQ(expect, next);
    EXPECT_EQ(q.Count(), 0);
}

struct ChunkCase {
    int queued;    // bytes waiting before the chunk
    int chunk;     // chunk size
    bool taken;    // queued whole (true) or dropped whole (false)
};

class ByteQueueChunk : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ByteQueueChunk, QueuesWholeOnlyWhenFreeExceedsTheChunk) {
    const ChunkCase c = GetParam();
    CByteQueue q;
    Fill(q, c.queued);
    const std::vector<uint8_t> chunk = Bytes(c.chunk, 0x40);
    EXPECT_EQ(q.PutAll(chunk.data(), c.chunk), c.taken);
    EXPECT_EQ(q.Count(), c.queued + (c.taken ? c.chunk : 0));
    // What was there before comes out first and unchanged.
    for (int i = 0; i < c.queued; ++i) {
        uint8_t b = 0;
        ASSERT_TRUE(q.Get(b));
        ASSERT_EQ(b, static_cast<uint8_t>(i));
    }
    if (c.taken) {
        for (int i = 0; i < c.chunk; ++i) {
            uint8_t b = 0;
            ASSERT_TRUE(q.Get(b));
            ASSERT_EQ(b, chunk[i]);
        }
    }
    EXPECT_EQ(q.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteQueueChunk,
    ::testing::Values(ChunkCase{4100, 91, true},    // free 92 > 91
                      ChunkCase{4100, 92, false},   // free 92, not > 92
                      ChunkCase{4100, 500, false},
                      ChunkCase{0, 4191, true},     // fills to capacity
                      ChunkCase{0, 4192, false},
                      ChunkCase{4191, 1, false},
                      ChunkCase{4190, 1, true},
                      ChunkCase{0, 1024, true}));

TEST(ByteQueue, ChunkWrapsAroundTheEndOfStorage) {
    CByteQueue q;
    Fill(q, 4000);
    uint8_t b = 0;
    for (int i = 0; i < 4000; ++i) ASSERT_TRUE(q.Get(b));
    const std::vector<uint8_t> chunk = Bytes(300, 7);
    ASSERT_TRUE(q.PutAll(chunk.data(), 300));
    EXPECT_EQ(q.Count(), 300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(q.Get(b));
        ASSERT_EQ(b, chunk[i]);
    }
}

TEST(ByteQueue, ResetEmptiesIt) {
    CByteQueue q;
    Fill(q, 123);
    q.Reset();
    uint8_t b = 0;
    EXPECT_EQ(q.Count(), 0);
    EXPECT_FALSE(q.Get(b));
    Fill(q, CByteQueue::kCapacity);
}

// One producer thread putting chunks of varying size (retrying a refused
// chunk, so nothing is dropped) and one consumer thread taking bytes: every
// byte arrives once and in order.
TEST(ByteQueue, ProducerAndConsumerThreadsKeepOrder) {
    constexpr long kTotal = 3'000'000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    CByteQueue q;
    std::atomic<bool> timedOut{false};

    std::thread producer([&] {
        std::vector<uint8_t> chunk(1024);
        long sent = 0;
        int size = 1;
        while (sent < kTotal) {
            const int n = static_cast<int>(std::min<long>(size, kTotal - sent));
            for (int i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>((sent + i) % 251);
            while (!q.PutAll(chunk.data(), n)) {
                if (std::chrono::steady_clock::now() > deadline) {
                    timedOut = true;
                    return;
                }
                std::this_thread::yield();
            }
            sent += n;
            size = (size * 7 + 37) % 1024 + 1;  // 1..1024, like read chunks
        }
    });

    long received = 0;
    long misordered = 0;
    while (received < kTotal && !timedOut) {
        uint8_t b = 0;
        if (q.Get(b)) {
            if (b != static_cast<uint8_t>(received % 251)) ++misordered;
            ++received;
        } else if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
        }
    }
    producer.join();
    ASSERT_FALSE(timedOut) << "received " << received << " of " << kTotal;
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(misordered, 0);
    EXPECT_EQ(q.Count(), 0);
}

}  // namespace
