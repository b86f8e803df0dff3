// The "vsmbus" service as the tests see it through the service control
// manager: whether it exists and runs, and its removal between tests.
#pragma once
#include <windows.h>

#include "Harness.h"

namespace vsmbus_test {

struct ServiceState {
    bool exists = false;
    bool running = false;
};

inline ServiceState QueryVsmbus() {
    ServiceState state;
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return state;
    if (SC_HANDLE service = OpenServiceA(manager, "vsmbus", SERVICE_ALL_ACCESS)) {
        state.exists = true;
        SERVICE_STATUS status{};
        state.running = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return state;
}

// Stops and deletes the service, and waits (up to ten seconds) until it is
// gone: one marked for deletion while it stops still refuses to be made
// again.
inline bool RemoveVsmbus() {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return false;
    if (SC_HANDLE service = OpenServiceA(manager, "vsmbus", SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS status{};
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return harness::WaitFor([] { return !QueryVsmbus().exists; }, 10000);
}

}  // namespace vsmbus_test
