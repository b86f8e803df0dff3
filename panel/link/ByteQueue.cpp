#include "panel/link/ByteQueue.h"

int CByteQueue::Count() const {
    const int head = head_.load(std::memory_order_acquire);
    const int tail = tail_.load(std::memory_order_acquire);
    return (head - tail + kSize) % kSize;
}

bool CByteQueue::PutAll(const uint8_t* bytes, int n) {
    if (n <= 0) return n == 0;
    const int head = head_.load(std::memory_order_relaxed);  // ours
    const int tail = tail_.load(std::memory_order_acquire);
    const int count = (head - tail + kSize) % kSize;
    const int free = kSize - count;
    if (free <= n) return false;
    int pos = head;
    for (int i = 0; i < n; ++i) {
        data_[pos] = bytes[i];
        pos = (pos + 1) % kSize;
    }
    // The bytes are in place before the consumer can see the new head.
    head_.store(pos, std::memory_order_release);
    return true;
}

bool CByteQueue::Get(uint8_t& byte) {
    const int tail = tail_.load(std::memory_order_relaxed);  // ours
    const int head = head_.load(std::memory_order_acquire);
    if (head == tail) return false;
    byte = data_[tail];
    // The byte is read before the producer may reuse its place.
    tail_.store((tail + 1) % kSize, std::memory_order_release);
    return true;
}

void CByteQueue::Reset() {
    data_.fill(0);
    head_.store(0, std::memory_order_relaxed);
    tail_.store(0, std::memory_order_relaxed);
}
