// A 4096-byte ring with head and tail indices that wrap with & 0xFFF. The
// panel keeps one for bytes waiting to be sent and one for bytes received and
// not yet parsed. Single-threaded (UI thread).
//
// Overflow: a ring holds at most 4095 waiting bytes (head never catches up
// with tail). A push into a full ring is refused and the ring is unchanged,
// so nothing is ever written outside the storage and no waiting byte is
// overwritten. Callers decide what a refusal means (ControllerProtocol.h).
#pragma once
#include <array>
#include <cstdint>

namespace ctrl {

class ByteRing {
public:
    static constexpr int kSize = 4096;
    static constexpr int kMask = 0xFFF;
    static constexpr int kCapacity = kSize - 1;

    void Clear() {
        head_ = 0;
        tail_ = 0;
    }
    int Count() const { return (head_ - tail_) & kMask; }
    int Free() const { return kCapacity - Count(); }
    bool Empty() const { return head_ == tail_; }

    // Stores the byte at the head and advances it; false (nothing stored)
    // when 4095 bytes wait.
    bool Push(uint8_t byte) {
        if (Count() == kCapacity) return false;
        data_[head_] = byte;
        head_ = (head_ + 1) & kMask;
        return true;
    }
    // Takes the byte at the tail and advances it; false when empty.
    bool Pop(uint8_t& byte) {
        if (Empty()) return false;
        byte = data_[tail_];
        tail_ = (tail_ + 1) & kMask;
        return true;
    }

    int head() const { return head_; }
    int tail() const { return tail_; }

private:
    std::array<uint8_t, kSize> data_{};
    int head_ = 0;
    int tail_ = 0;
};

}  // namespace ctrl
