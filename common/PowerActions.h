// The shutdown-privilege holder of the control panel and the timer program:
// a member of the main dialog object, it enables the system shutdown
// privilege of the process when constructed and disables it when destroyed,
// and runs the shut-down, hibernate and stand-by requests. The platform
// calls go through PowerSystem, so a test can watch what would be asked of
// the machine without anything being shut down.
#pragma once
#include <cstdint>
#include <string>

// The platform calls behind CPowerActions.
class PowerSystem {
public:
    virtual ~PowerSystem() = default;
    // Switches "SeShutdownPrivilege" in the process token. On failure
    // `error` is the error code of the first step that failed; a token
    // without the privilege fails with ERROR_NOT_ALL_ASSIGNED.
    virtual bool SwitchShutdownPrivilege(bool on, uint32_t& error) = 0;
    // The privilege error box: no owner, caption "Error", stop icon.
    virtual void ShowError(const std::string& text) = 0;
    // ExitWindowsEx(flags, reason): the platform's answer as it is.
    virtual int EndSession(uint32_t flags, uint32_t reason) = 0;
    // SetSystemPowerState(suspend, force): true when the call succeeded.
    virtual bool SetSystemPowerState(bool suspend, bool force) = 0;
};

// The machine's own power calls (Windows builds only).
PowerSystem& MachinePowerSystem();

class CPowerActions {
public:
    // Exit flags of ExitWindowsEx.
    static constexpr uint32_t kExitShutdown = 0x1;
    static constexpr uint32_t kExitForce = 0x4;

    // SetShutdownPrivilege(true) on the machine's own power calls.
    CPowerActions();
    // The same on `system`, which must outlive the object.
    explicit CPowerActions(PowerSystem& system);
    // SetShutdownPrivilege(false).
    ~CPowerActions();
    CPowerActions(const CPowerActions&) = delete;
    CPowerActions& operator=(const CPowerActions&) = delete;

    // Switches the privilege. A failure shows the error code in the box
    // "The operation failed with error 0x%.8X." (caption "Error"). True when
    // every step succeeded.
    bool SetShutdownPrivilege(bool on);

    // ExitWindowsEx with EWX_SHUTDOWN (| EWX_FORCE when forced), reason 0;
    // true when the call returned 1.
    bool ShutDown(bool force);
    // SetSystemPowerState: hibernate (suspend = FALSE) / stand by (TRUE).
    bool Hibernate(bool force);
    bool StandBy(bool force);

    // Exit flags of the last ShutDown request.
    uint32_t exitFlags() const { return exitFlags_; }

    // The error box's text for an error code.
    static std::string ErrorText(uint32_t errorCode);

private:
    PowerSystem& system_;
    uint32_t exitFlags_ = 0;
};
