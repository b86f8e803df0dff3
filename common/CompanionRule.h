// The start rule of the companion programs: no window with their own title
// yet, and a control panel window present.
#pragma once
#include "common/SuiteWindows.h"
#include "framework/Application.h"

namespace suite {

inline bool CompanionMayStart(const char* ownTitle) {
    return fx::FindTopWindow(ownTitle) == nullptr && fx::FindTopWindow(kTitlePanel) != nullptr;
}

// Start rules of a companion whose window has title `ownTitle`.
inline fx::StartRules CompanionStartRules(const char* ownTitle) {
    fx::StartRules rules;
    rules.mayStart = [ownTitle] { return CompanionMayStart(ownTitle); };
    return rules;
}

}  // namespace suite
