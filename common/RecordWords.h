// The words of the suite's fixed-size data records ("TavWin.dat",
// "TavTimer.dat"): little-endian 32-bit words, and value words whose bit 31
// marks them as set while the low 31 bits hold the value.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace suite {

constexpr uint32_t kSetFlag = 0x80000000u;
constexpr uint32_t kValueMask = 0x7FFFFFFFu;

constexpr uint32_t ValueOf(uint32_t field) { return field & kValueMask; }
constexpr uint32_t WithSetFlag(uint32_t value) { return (value & kValueMask) | kSetFlag; }
constexpr bool IsSet(uint32_t field) { return (field & kSetFlag) != 0; }

// The word at byte `offset`; the caller keeps offset + 4 within the record.
template <size_t N>
uint32_t RecordWord(const std::array<uint8_t, N>& record, size_t offset) {
    return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8 |
           static_cast<uint32_t>(record[offset + 2]) << 16 |
           static_cast<uint32_t>(record[offset + 3]) << 24;
}

template <size_t N>
void SetRecordWord(std::array<uint8_t, N>& record, size_t offset, uint32_t value) {
    record[offset] = static_cast<uint8_t>(value);
    record[offset + 1] = static_cast<uint8_t>(value >> 8);
    record[offset + 2] = static_cast<uint8_t>(value >> 16);
    record[offset + 3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace suite
