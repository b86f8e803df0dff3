// The shutdown-privilege holder of the control panel and the timer program:
// a member of the main dialog object, it enables the system shutdown
// privilege of the process when constructed and disables it when destroyed,
// and runs the shut-down, hibernate and stand-by requests.
#pragma once
#include <cstdint>
#include <string>

class CPowerActions {
public:
    // SetShutdownPrivilege(true).
    CPowerActions();
    // SetShutdownPrivilege(false).
    ~CPowerActions();
    CPowerActions(const CPowerActions&) = delete;
    CPowerActions& operator=(const CPowerActions&) = delete;

    // Switches "SeShutdownPrivilege" in the process token. The first failing
    // step shows its error code in the box "The operation failed with error
    // 0x%.8X." (caption "Error"); a token without the privilege counts as a
    // failure (ERROR_NOT_ALL_ASSIGNED). True when every step succeeded.
    bool SetShutdownPrivilege(bool on);

    // ExitWindowsEx with EWX_SHUTDOWN (| EWX_FORCE when forced), reason 0.
    bool ShutDown(bool force);
    // SetSystemPowerState: hibernate (suspend = FALSE) / stand by (TRUE).
    bool Hibernate(bool force);
    bool StandBy(bool force);

    // Exit flags of the last ShutDown request.
    uint32_t exitFlags() const { return exitFlags_; }

    // The error box's text for an error code.
    static std::string ErrorText(uint32_t errorCode);

private:
    uint32_t exitFlags_ = 0;
};
