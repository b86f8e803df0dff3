// The HID interfaces the stand-in hid.dll and setupapi.dll present, and the
// simulator serves as message-mode named pipes. Shared by the stand-in DLLs,
// the simulator library and the tests; no Windows headers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

enum class InterfaceRole {
    Controller,  // the controller's byte pipe: answers sync, sends text
    Silent,      // accepts opens and writes, never sends anything
};

struct SimInterface {
    const char* pipeName;  // the part after "\\.\pipe\"
    std::uint16_t vendorId;
    std::uint16_t productId;
    const char* product;   // what HidD_GetProductString answers (plain ASCII)
    InterfaceRole role;
    const char* label;     // short name for logs
};

// Ids of the composite keyboard/system controller device.
constexpr std::uint16_t kControllerVendorId = 0x04D8;
constexpr std::uint16_t kControllerProductId = 0x010A;

// Product string of both controller interfaces: fifteen characters, so that
// it fills a 32-byte buffer with its terminator.
constexpr char kControllerProduct[] = "SimHW UMPC Ctrl";

constexpr std::size_t kInterfaceCount = 3;

// In enumeration order: the controller's first interface (mi_00), an
// unrelated device whose path also says mi_05, then the controller's
// interface 5. Paths are lower case, as Windows writes them.
const std::array<SimInterface, kInterfaceCount>& SimInterfaces();

// Index of the controller's MI_05 interface in SimInterfaces().
constexpr std::size_t kControllerIndex = 2;

// "\\.\pipe\" followed by the pipe name: the path CreateFileA opens.
std::string InterfacePath(const SimInterface& iface);

// Finds "vid_XXXX" and "pid_XXXX" (any letter case, four hex digits each)
// in an interface path or pipe name.
bool ParseHidIds(std::string_view name, std::uint16_t& vendorId, std::uint16_t& productId);

// The interface whose pipe name ends `name` (the name the file system
// reports for an open handle, e.g. "\tavsim-hid#..."), compared without
// regard to letter case; nullptr when none matches.
const SimInterface* FindInterfaceByName(std::string_view name);

}  // namespace sim
