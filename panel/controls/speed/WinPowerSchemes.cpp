#include "panel/controls/speed/WinPowerSchemes.h"

#include <windows.h>

#include <powrprof.h>

#include <cstddef>
#include <cstring>

namespace panel {

static_assert(sizeof(MACHINE_PROCESSOR_POWER_POLICY) == ProcessorPolicyRecord::kSize,
              "the processor policy record is 156 bytes");
static_assert(offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyAc) +
                      offsetof(PROCESSOR_POWER_POLICY, DynamicThrottle) ==
                  ProcessorPolicyRecord::kAcThrottleOffset,
              "AC throttle offset");
static_assert(offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyDc) +
                      offsetof(PROCESSOR_POWER_POLICY, DynamicThrottle) ==
                  ProcessorPolicyRecord::kDcThrottleOffset,
              "DC throttle offset");

bool WinPowerSchemes::GetActiveScheme(unsigned& scheme) {
    UINT id = 0;
    if (!::GetActivePwrScheme(&id)) return false;
    scheme = id;
    return true;
}

bool WinPowerSchemes::ReadProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) {
    MACHINE_PROCESSOR_POWER_POLICY policy{};
    if (!::ReadProcessorPwrScheme(scheme, &policy)) return false;
    std::memcpy(record.bytes.data(), &policy, sizeof policy);
    return true;
}

bool WinPowerSchemes::WriteProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) {
    MACHINE_PROCESSOR_POWER_POLICY policy{};
    std::memcpy(&policy, record.bytes.data(), sizeof policy);
    const bool ok = ::WriteProcessorPwrScheme(scheme, &policy) != FALSE;
    std::memcpy(record.bytes.data(), &policy, sizeof policy);
    return ok;
}

bool WinPowerSchemes::SetActiveScheme(unsigned scheme) {
    return ::SetActivePwrScheme(scheme, nullptr, nullptr) != FALSE;
}

}  // namespace panel
