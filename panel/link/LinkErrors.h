// Which errors of a read on the controller's interface mean that the device
// itself is gone (unplugged, re-enumerated after hibernation, a hub reset),
// as opposed to a read that was cancelled or failed once.
#pragma once
#include <cstdint>

namespace ctrl {

// wParam of WM_HIDLINK_DATA when the read thread found the device gone and
// ended; 0 for received bytes.
constexpr uintptr_t kLinkGoneNotice = 1;

constexpr bool ReadErrorMeansDeviceGone(uint32_t error) {
    switch (error) {
        case 2:     // ERROR_FILE_NOT_FOUND
        case 6:     // ERROR_INVALID_HANDLE
        case 22:    // ERROR_BAD_COMMAND: the HID class driver after removal
        case 31:    // ERROR_GEN_FAILURE
        case 55:    // ERROR_DEV_NOT_EXIST
        case 109:   // ERROR_BROKEN_PIPE
        case 232:   // ERROR_NO_DATA
        case 233:   // ERROR_PIPE_NOT_CONNECTED
        case 1167:  // ERROR_DEVICE_NOT_CONNECTED
        case 1617:  // ERROR_DEVICE_REMOVED
            return true;
        default:    // ERROR_OPERATION_ABORTED (a cancel), anything passing
            return false;
    }
}

}  // namespace ctrl
