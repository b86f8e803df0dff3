#include "panel/controls/speed/PowerSchemePolicy.h"

namespace panel {

ThrottleOutcome AdjustProcessorThrottle(PowerSchemes& schemes) {
    ProcessorPolicyRecord record;
    unsigned active = 0;
    const bool wasActive = schemes.GetActiveScheme(active) && active == kAdjustedScheme;
    if (!schemes.ReadProcessorScheme(kAdjustedScheme, record)) return ThrottleOutcome::ReadFailed;

    bool changed = false;
    if (record.acThrottle() == kThrottleNone) {
        record.setAcThrottle(kThrottleAdaptive);
        changed = true;
    }
    if (record.dcThrottle() == kThrottleNone) {
        record.setDcThrottle(kThrottleAdaptive);
        changed = true;
    }
    if (!changed) return ThrottleOutcome::NothingToChange;

    bool ok = schemes.WriteProcessorScheme(kAdjustedScheme, record);
    if (ok && wasActive) ok = schemes.SetActiveScheme(kAdjustedScheme);
    return ok ? ThrottleOutcome::Changed : ThrottleOutcome::ChangeFailed;
}

const char* ThrottleStatusText(ThrottleOutcome outcome) {
    switch (outcome) {
        case ThrottleOutcome::Changed: return "RO";
        case ThrottleOutcome::NothingToChange: return "XO";
        case ThrottleOutcome::ChangeFailed: return "RE";
        case ThrottleOutcome::ReadFailed: break;
    }
    return "?E";
}

}  // namespace panel
