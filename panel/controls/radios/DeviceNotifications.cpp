/*
 * Subscribes a window to device-interface events and turns the messages that follow into calls on
 * LanSwitch. DecodeDeviceChange does the filtering and the size checks, and HandleDeviceChange
 * forwards just what it accepts. The registrations end with the DeviceNotifications object, so it
 * has to live as long as events are wanted.
 */
#include "panel/controls/radios/DeviceNotifications.h"

#include <dbt.h>

#include <cstddef>
#include <cstring>

namespace panel {

namespace {
// USB devices, then network adapters.
const GUID kInterfaceClasses[2] = {
    {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}},
    {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}},
};
}  // namespace

DeviceNotifications::~DeviceNotifications() {
    for (HDEVNOTIFY& r : registrations_) {
        if (r) UnregisterDeviceNotification(r);
        r = nullptr;
    }
}

int DeviceNotifications::RegisterDeviceNotifications(HWND window) {
    int registered = 0;
    for (std::size_t i = 0; i < registrations_.size(); ++i) {
        // A slot that holds a handle is skipped: a repeated call retries what failed, but does not
        // move a successful registration to another window.
        if (!registrations_[i]) {
            DEV_BROADCAST_DEVICEINTERFACE_A filter{};
            // The fields before the name take 28 bytes; with the one-character name and alignment
            // the structure comes to 32.
            filter.dbcc_size = 32;
            filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            filter.dbcc_classguid = kInterfaceClasses[i];
            registrations_[i] =
                RegisterDeviceNotificationA(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        }
        if (registrations_[i]) ++registered;
    }
    return registered;
}

bool DecodeDeviceChange(WPARAM event, LPARAM data, DeviceInterfaceEvent& decoded,
                        std::string& interfaceName) {
    if (event == DBT_DEVICEARRIVAL) {
        decoded = DeviceInterfaceEvent::Arrival;
    } else if (event == DBT_DEVICEREMOVECOMPLETE) {
        decoded = DeviceInterfaceEvent::RemovalComplete;
    } else {
        return false;
    }
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    // The record type is checked before the cast below, since other device types have a different
    // layout after the common header.
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
    constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
    // Without this test the unsigned subtraction below would wrap to a huge length for a short
    // record.
    if (header->dbch_size < kNameOffset) return false;
    // The name ends at its zero or at the end of the record, whichever
    // comes first.
    const auto* record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(header);
    // With the name at offset 28, a record of 32 bytes leaves room for 4 characters.
    const std::size_t room = header->dbch_size - kNameOffset;
    interfaceName.assign(record->dbcc_name, strnlen(record->dbcc_name, room));
    return true;
}

void HandleDeviceChange(WPARAM event, LPARAM data, LanSwitch& lan) {
    DeviceInterfaceEvent decoded;
    std::string name;
    // The event variable has no value until decoding succeeds, so it is read only then.
    if (DecodeDeviceChange(event, data, decoded, name)) lan.OnAdapterInterfaceEvent(decoded, name);
}

}  // namespace panel
