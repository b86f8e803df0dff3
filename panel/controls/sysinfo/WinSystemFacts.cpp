#include "panel/controls/sysinfo/WinSystemFacts.h"

#include <windows.h>

#include <string>

namespace sysinfo {

namespace {

// Reads a registry value of HKEY_LOCAL_MACHINE\<key> into `data` (exactly
// `size` bytes available); false when the key or value cannot be read or
// does not fit.
bool ReadMachineValue(const char* key, const char* name, void* data, DWORD size) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
    DWORD got = size;
    const LONG result = RegQueryValueExA(opened, name, nullptr, nullptr, static_cast<BYTE*>(data), &got);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

}  // namespace

uint64_t WinSystemFacts::TotalPhysicalMemory() {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return status.dwTotalPhys;
}

std::vector<DriveSize> WinSystemFacts::DiskSizes() {
    std::vector<DriveSize> drives;
    for (const char* drive : kDiskDrives) {
        DriveSize size;
        size.fixedDisk = GetDriveTypeA((std::string(drive) + "\\").c_str()) == DRIVE_FIXED;
        ULARGE_INTEGER total{};
        if (size.fixedDisk && GetDiskFreeSpaceExA(drive, nullptr, &total, nullptr))
            size.totalBytes = total.QuadPart;
        drives.push_back(size);
    }
    return drives;
}

unsigned WinSystemFacts::ProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

std::optional<uint32_t> WinSystemFacts::ProcessorMhz() {
    DWORD mhz = 0;
    if (!ReadMachineValue("Hardware\\Description\\System\\CentralProcessor\\0", "~MHz", &mhz, sizeof mhz))
        return std::nullopt;
    return mhz;
}

std::optional<BiosDateValue> WinSystemFacts::BiosDate() {
    BiosDateValue value{};
    if (!ReadMachineValue("Hardware\\Description\\System", "SystemBiosDate", value.data(),
                          static_cast<DWORD>(value.size())))
        return std::nullopt;
    value.back() = '\0';
    return value;
}

std::optional<FileVersion> WinSystemFacts::ReadFileVersion(const char* fileName) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName, &ignored);
    if (size == 0) return std::nullopt;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoA(fileName, 0, size, block.data())) return std::nullopt;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace sysinfo
