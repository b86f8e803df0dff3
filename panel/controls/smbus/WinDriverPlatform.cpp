#include "panel/controls/smbus/WinDriverPlatform.h"

#include <memory>
#include <utility>

#include "common/SuiteWindows.h"
#include "framework/Handle.h"

namespace smbus {

namespace {

// Closes a service control manager or service handle.
struct ServiceHandleDeleter {
    void operator()(SC_HANDLE h) const { CloseServiceHandle(h); }
};
using ServiceHandle = fx::UniqueObject<SC_HANDLE, ServiceHandleDeleter>;

class WinServiceManager : public ServiceManager {
public:
    explicit WinServiceManager(ServiceHandle manager) : manager_(std::move(manager)) {}

    ServiceCallResult Create(const char* name, const char* driverPath) override {
        ServiceHandle service(CreateServiceA(manager_.get(), name, name, SERVICE_ALL_ACCESS,
                                             SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START,
                                             SERVICE_ERROR_NORMAL, driverPath, nullptr, nullptr,
                                             nullptr, nullptr, nullptr));
        if (service) return ServiceCallResult::Done;
        return GetLastError() == ERROR_SERVICE_EXISTS ? ServiceCallResult::AlreadyExists
                                                       : ServiceCallResult::Failed;
    }

    bool PointAt(const char* name, const char* driverPath) override {
        ServiceHandle service = Open(name);
        return service && ChangeServiceConfigA(service.get(), SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                                               SERVICE_NO_CHANGE, driverPath, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr) != FALSE;
    }

    ServiceCallResult Start(const char* name) override {
        ServiceHandle service = Open(name);
        if (!service) return ServiceCallResult::Failed;
        if (StartServiceA(service.get(), 0, nullptr)) return ServiceCallResult::Done;
        return GetLastError() == ERROR_SERVICE_ALREADY_RUNNING ? ServiceCallResult::AlreadyRunning
                                                                : ServiceCallResult::Failed;
    }

    void Stop(const char* name) override {
        if (ServiceHandle service = Open(name)) {
            SERVICE_STATUS status{};
            ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
        }
    }

    void Delete(const char* name) override {
        if (ServiceHandle service = Open(name)) ::DeleteService(service.get());
    }

private:
    ServiceHandle Open(const char* name) {
        return ServiceHandle(OpenServiceA(manager_.get(), name, SERVICE_ALL_ACCESS));
    }

    ServiceHandle manager_;
};

}  // namespace

std::unique_ptr<ServiceManager> WinDriverPlatform::OpenServiceManager() {
    ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager) return nullptr;
    return std::make_unique<WinServiceManager>(std::move(manager));
}

bool WinDriverPlatform::OpenDevice(uint32_t& error) {
    HANDLE device = CreateFileA(kDevicePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    device_.reset(device);
    return true;
}

bool WinDriverPlatform::FileReadable(const std::string& path) {
    return fx::UniqueHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr))
        .valid();
}

void WinDriverPlatform::ShowMessage(const std::string& text) {
    MessageBoxA(owner_, text.c_str(), suite::kTitlePanel, MB_OK);
}

}  // namespace smbus
