// Device-interface notifications for the panel window: USB devices and
// network adapters, so that the wireless adapter's arrival and removal reach
// LanSwitch. The window answers WM_DEVICECHANGE with 0.
#pragma once
#include <windows.h>

#include <array>
#include <string>

#include "panel/controls/radios/LanSwitch.h"

namespace panel {

class DeviceNotifications {
public:
    DeviceNotifications() = default;
    ~DeviceNotifications();
    DeviceNotifications(const DeviceNotifications&) = delete;
    DeviceNotifications& operator=(const DeviceNotifications&) = delete;

    // The window receives WM_DEVICECHANGE for both interface classes. Returns
    // how many of the two registrations succeeded. Registers once.
    int RegisterDeviceNotifications(HWND window);

private:
    std::array<HDEVNOTIFY, 2> registrations_{};
};

// A WM_DEVICECHANGE with a device-interface arrival or removal-complete
// record: the event and the interface name (read within the record's own
// size). False for every other message.
bool DecodeDeviceChange(WPARAM event, LPARAM data, DeviceInterfaceEvent& decoded,
                        std::string& interfaceName);

// WM_DEVICECHANGE: decodes it and passes an interface event to the LAN.
void HandleDeviceChange(WPARAM event, LPARAM data, LanSwitch& lan);

}  // namespace panel
