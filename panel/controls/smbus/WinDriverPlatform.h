// The SMBus driver's platform calls on Windows: the service control manager,
// the device "\\.\vsmbus", the driver file check and the message boxes.
#pragma once
#include <windows.h>

#include "framework/Handle.h"
#include "panel/controls/smbus/SmbusDriver.h"

namespace smbus {

class WinDriverPlatform : public DriverPlatform {
public:
    // Message boxes are owned by `owner` (the panel's main window, once it
    // exists).
    explicit WinDriverPlatform(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    std::unique_ptr<ServiceManager> OpenServiceManager() override;
    bool OpenDevice(uint32_t& error) override;
    bool DeviceOpen() const override { return device_.valid(); }
    void CloseDevice() override { device_.reset(); }
    bool FileReadable(const std::string& path) override;
    void ShowMessage(const std::string& text) override;

private:
    HWND owner_;
    fx::UniqueHandle device_;
};

}  // namespace smbus
