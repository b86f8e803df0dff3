// The SMBus access driver "vsmbus" kept installed, started and open while
// the panel runs, and stopped and deleted when it ends. The panel does no
// input or output on the device; this is only the driver's lifecycle.
//
// The driver file is taken from the folder of TavWin.exe itself, never from
// the current directory: that folder is where the panel writes its data, so
// an ordinary user could put a kernel driver of their own there.
//
// Every platform call goes through DriverPlatform (the service control
// manager, the device, the file check, the message box), so the lifecycle
// runs unchanged against a test double.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace smbus {

constexpr const char* kDriverName = "vsmbus";
constexpr const char* kDevicePath = "\\\\.\\vsmbus";
constexpr uint32_t kErrorFileNotFound = 2;  // ERROR_FILE_NOT_FOUND

enum ServiceAction { kInstallAndStart = 1, kStopAndDelete = 2 };

// What creating or starting a service answered.
enum class ServiceCallResult { Done, AlreadyExists, AlreadyRunning, Failed };

// The local service control manager, opened with full access; closed when
// the object goes. Each call opens and closes its own service handle.
class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // A kernel driver, demand start, normal error control, display name =
    // name, binary path = driverPath.
    virtual ServiceCallResult Create(const char* name, const char* driverPath) = 0;
    // Points an existing service at driverPath (its other settings stay);
    // false when it could not be changed.
    virtual bool PointAt(const char* name, const char* driverPath) = 0;
    virtual ServiceCallResult Start(const char* name) = 0;
    virtual void Stop(const char* name) = 0;
    virtual void Delete(const char* name) = 0;
};

class DriverPlatform {
public:
    virtual ~DriverPlatform() = default;
    // nullptr when the manager cannot be opened.
    virtual std::unique_ptr<ServiceManager> OpenServiceManager() = 0;
    // Opens kDevicePath for reading and writing, unshared, CREATE_ALWAYS, and
    // keeps the handle; false with the system's error code otherwise.
    virtual bool OpenDevice(uint32_t& error) = 0;
    virtual bool DeviceOpen() const = 0;
    virtual void CloseDevice() = 0;
    // True when the file exists and can be opened for reading.
    virtual bool FileReadable(const std::string& path) = 0;
    // A message box with only an OK button and the panel's title.
    virtual void ShowMessage(const std::string& text) = 0;
};

// Action 1 creates the service (an existing one, left by a run from another
// folder perhaps, counts as created once it points at driverPath) and
// starts it (a running one counts as started); action 2 stops and deletes it,
// ignoring both results. False for a missing name or path, another action or
// a manager that cannot be opened.
bool ManageDriverService(DriverPlatform& platform, const char* name, const char* driverPath,
                         int action);

class SmbusDriver {
public:
    // programFolder: the folder of TavWin.exe, without a trailing separator.
    SmbusDriver(DriverPlatform& platform, std::string programFolder);

    // Start-up: opens the device, installing and starting the driver when the
    // device does not exist. Failures show a message and never stop the panel.
    void OpenSmbusDriver();
    // TearDown: closes the device and stops and deletes the service, also when
    // this run did not install it.
    void RemoveSmbusDriver();

    std::string DriverFilePath() const;

private:
    DriverPlatform& platform_;
    std::string programFolder_;
};

}  // namespace smbus
