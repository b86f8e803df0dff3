// The processor power policy of a Windows power scheme, and the rule that
// makes scheme 1 throttle the processor adaptively when it does not throttle
// at all. The platform's power-scheme calls come through PowerSchemes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace panel {

// A MACHINE_PROCESSOR_POWER_POLICY record as raw bytes: a revision word,
// then the AC and the DC processor policy (76 bytes each). Each policy's
// DynamicThrottle byte follows its own revision word.
struct ProcessorPolicyRecord {
    static constexpr std::size_t kSize = 156;
    static constexpr std::size_t kAcThrottleOffset = 8;
    static constexpr std::size_t kDcThrottleOffset = 84;
    std::array<uint8_t, kSize> bytes{};

    uint8_t acThrottle() const { return bytes[kAcThrottleOffset]; }
    uint8_t dcThrottle() const { return bytes[kDcThrottleOffset]; }
    void setAcThrottle(uint8_t v) { bytes[kAcThrottleOffset] = v; }
    void setDcThrottle(uint8_t v) { bytes[kDcThrottleOffset] = v; }
};

// DynamicThrottle values.
constexpr uint8_t kThrottleNone = 0;
constexpr uint8_t kThrottleAdaptive = 3;

// The scheme the panel adjusts.
constexpr unsigned kAdjustedScheme = 1;

// The power-scheme calls (PowrProf on Windows).
class PowerSchemes {
public:
    virtual ~PowerSchemes() = default;
    virtual bool GetActiveScheme(unsigned& scheme) = 0;
    virtual bool ReadProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) = 0;
    virtual bool WriteProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) = 0;
    // Activates the scheme with no global and no power policy given.
    virtual bool SetActiveScheme(unsigned scheme) = 0;
};

enum class ThrottleOutcome {
    Changed,          // "RO": no throttling on AC or DC, now adaptive
    NothingToChange,  // "XO": both already throttle
    ChangeFailed,     // "RE": the write or the activation failed
    ReadFailed,       // "?E": the scheme could not be read
};

// Reads scheme 1; where its AC or DC policy does not throttle, sets
// adaptive throttling and writes the scheme back, then re-activates it when
// it was the active scheme so that the change takes effect.
ThrottleOutcome AdjustProcessorThrottle(PowerSchemes& schemes);

// Status text of an outcome.
const char* ThrottleStatusText(ThrottleOutcome outcome);

}  // namespace panel
