#include "panel/controls/smbus/SmbusDriver.h"

#include <cstdio>
#include <utility>

namespace smbus {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

bool ManageDriverService(DriverPlatform& platform, const char* name, const char* driverPath,
                         int action) {
    if (name == nullptr || *name == '\0' || driverPath == nullptr || *driverPath == '\0')
        return false;
    if (action != kInstallAndStart && action != kStopAndDelete) return false;
    std::unique_ptr<ServiceManager> manager = platform.OpenServiceManager();
    if (!manager) return false;

    if (action == kStopAndDelete) {
        manager->Stop(name);
        manager->Delete(name);
        return true;
    }
    const ServiceCallResult created = manager->Create(name, driverPath);
    if (created == ServiceCallResult::Failed) return false;
    // A service left over from a copy of the suite in another folder would
    // start that folder's driver, or none if it is gone.
    if (created == ServiceCallResult::AlreadyExists && !manager->PointAt(name, driverPath)) return false;
    const ServiceCallResult started = manager->Start(name);
    return started == ServiceCallResult::Done || started == ServiceCallResult::AlreadyRunning;
}

SmbusDriver::SmbusDriver(DriverPlatform& platform, std::string programFolder)
    : platform_(platform), programFolder_(std::move(programFolder)) {}

std::string SmbusDriver::DriverFilePath() const {
    return programFolder_ + "\\" + kDriverName + ".sys";
}

void SmbusDriver::OpenSmbusDriver() {
    platform_.CloseDevice();
    uint32_t error = 0;
    if (platform_.OpenDevice(error)) return;
    if (error != kErrorFileNotFound) {
        platform_.ShowMessage(Format("CreateFile failed!  ERROR_FILE_NOT_FOUND = %d", static_cast<int>(error)));
        return;
    }
    const std::string path = DriverFilePath();
    // An unknown program folder would make the path one of the current drive.
    if (programFolder_.empty() || !platform_.FileReadable(path)) {
        platform_.ShowMessage(Format("Driver: %s.SYS is not\n in the %s directory.", kDriverName,
                                     programFolder_.c_str()));
        return;
    }
    if (!ManageDriverService(platform_, kDriverName, path.c_str(), kInstallAndStart)) {
        platform_.ShowMessage("Unable to install driver.");
        ManageDriverService(platform_, kDriverName, path.c_str(), kStopAndDelete);
        return;
    }
    if (!platform_.OpenDevice(error))
        platform_.ShowMessage(Format("Error: CreatFile Failed : %d", static_cast<int>(error)));
}

void SmbusDriver::RemoveSmbusDriver() {
    platform_.CloseDevice();
    ManageDriverService(platform_, kDriverName, DriverFilePath().c_str(), kStopAndDelete);
}

}  // namespace smbus
