// The byte queue between the HID read thread (the only producer) and the UI
// thread (the only consumer). No lock: head is written only by the producer,
// tail only by the consumer, and a data byte is stored before head moves past
// it (release store, acquire load on the other side).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

class CByteQueue {
public:
    static constexpr int kSize = 4192;           // storage
    static constexpr int kCapacity = kSize - 1;  // head never catches up with tail

    CByteQueue() { Reset(); }
    CByteQueue(const CByteQueue&) = delete;
    CByteQueue& operator=(const CByteQueue&) = delete;

    // Bytes waiting: (head - tail + 4192) mod 4192. Either side may call it;
    // the producer sees a value that can only grow by its own puts, the
    // consumer one that can only shrink by its own gets.
    int Count() const;

    // Producer: n bytes queued whole only when free > n, where
    // free = 4192 - Count; otherwise none is queued and false is returned.
    // (With 4100 bytes waiting a chunk of 91 fits, one of 92 does not.)
    bool PutAll(const uint8_t* bytes, int n);

    // Consumer: the oldest byte; false when empty.
    bool Get(uint8_t& byte);

    // Sets head, tail and every data byte to 0. Only while no other thread
    // uses the queue (construction, before the read thread starts).
    void Reset();

private:
    std::array<uint8_t, kSize> data_{};
    std::atomic<int> head_{0};
    std::atomic<int> tail_{0};
};
