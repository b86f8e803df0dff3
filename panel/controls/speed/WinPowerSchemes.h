// The power-scheme calls of PowrProf behind PowerSchemeApi.
#pragma once
#include "panel/controls/speed/PowerSchemePolicy.h"

namespace panel {

class WinPowerSchemes : public PowerSchemeApi {
public:
    bool GetActiveScheme(unsigned& scheme) override;
    bool ReadProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override;
    bool WriteProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override;
    bool SetActiveScheme(unsigned scheme) override;
};

}  // namespace panel
