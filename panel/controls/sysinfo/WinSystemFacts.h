// The facts behind the system readouts, read from Windows: memory, drives,
// processors, the registry's processor clock and BIOS date, and the version
// resources of program files (relative names: the current directory).
#pragma once
#include "panel/controls/sysinfo/SystemReadouts.h"

namespace sysinfo {

class WinSystemFacts : public SystemFacts {
public:
    uint64_t TotalPhysicalMemory() override;
    std::vector<DriveSize> DiskSizes() override;
    unsigned ProcessorCount() override;
    std::optional<uint32_t> ProcessorMhz() override;
    std::optional<BiosDateValue> BiosDate() override;
    std::optional<FileVersion> ReadFileVersion(const char* fileName) override;
};

}  // namespace sysinfo
