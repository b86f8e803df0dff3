// The power-scheme calls of PowrProf behind PowerSchemes.
#pragma once
#include "panel/controls/speed/PowerSchemePolicy.h"

namespace panel {

class WinPowerSchemes : public PowerSchemes {
public:
    bool GetActiveScheme(unsigned& scheme) override;
    bool ReadProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override;
    bool WriteProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override;
    bool SetActiveScheme(unsigned scheme) override;
};

}  // namespace panel
