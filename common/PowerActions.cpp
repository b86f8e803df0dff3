#include "common/PowerActions.h"

#include <cstdio>

CPowerActions::CPowerActions(PowerSystem& system) : system_(system) { SetShutdownPrivilege(true); }

CPowerActions::~CPowerActions() { SetShutdownPrivilege(false); }

std::string CPowerActions::ErrorText(uint32_t errorCode) {
    char text[64];
    std::snprintf(text, sizeof text, "The operation failed with error 0x%.8X.",
                  static_cast<unsigned>(errorCode));
    return text;
}

bool CPowerActions::SetShutdownPrivilege(bool on) {
    uint32_t error = 0;
    if (system_.SwitchShutdownPrivilege(on, error)) return true;
    system_.ShowError(ErrorText(error));
    return false;
}

bool CPowerActions::ShutDown(bool force) {
    exitFlags_ = force ? (kExitShutdown | kExitForce) : kExitShutdown;
    return system_.EndSession(exitFlags_, 0) == 1;
}

bool CPowerActions::Hibernate(bool force) { return system_.SetSystemPowerState(false, force); }

bool CPowerActions::StandBy(bool force) { return system_.SetSystemPowerState(true, force); }
