// The power status source of the running program: the system's own.
#pragma once
#include "battery/PowerStatus.h"

namespace battery {

class WinPowerStatusSource : public PowerStatusSource {
public:
    bool Read(PowerStatus& status) override;
};

}  // namespace battery
