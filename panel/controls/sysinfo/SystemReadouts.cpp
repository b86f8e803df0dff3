#include "panel/controls/sysinfo/SystemReadouts.h"

#include <cstdio>

#include "panel/res/resource.h"

namespace sysinfo {

namespace {
constexpr uint64_t kMiB = uint64_t{1} << 20;
}

std::optional<std::string> MemorySizeText(uint64_t totalPhysicalBytes) {
    const uint64_t mib = totalPhysicalBytes / kMiB;
    if (mib <= 256) return "256";
    if (mib <= 512) return "512";
    if (mib <= 1024) return "1";
    return std::nullopt;
}

std::string DiskSizeText(const std::vector<DriveSize>& drives) {
    uint64_t sumMiB = 0;
    for (const DriveSize& d : drives)
        if (d.fixedDisk && d.totalBytes) sumMiB += *d.totalBytes / kMiB;
    char text[24];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(sumMiB / 1024));
    return text;
}

std::optional<std::string> ProcessorText(unsigned processorCount, std::optional<uint32_t> mhz) {
    if (!mhz) return std::nullopt;
    char text[48];
    int n = std::snprintf(text, sizeof text, "%u-", processorCount);
    if (*mhz < 1000)
        std::snprintf(text + n, sizeof text - n, " %d", static_cast<int>(*mhz));
    else
        std::snprintf(text + n, sizeof text - n, " %.2f", *mhz * 0.001);
    return text;
}

std::string BiosDateText(const BiosDateValue& value) {
    BiosDateValue date = value;
    date[2] = '.';
    date[5] = '.';
    date[8] = '\0';
    date.back() = '\0';
    return date.data();
}

std::string VersionText(const ProgramVersionReadout& program, const FileVersion& version) {
    char text[32];
    std::snprintf(text, sizeof text, program.format, version[0], version[1], version[2]);
    return text;
}

namespace {
// The text of each program's version, in kProgramVersions order.
constexpr std::array<int, 4> kVersionTextIds{IDC_STATUS_1057, IDC_STATUS_1054, IDC_STATUS_1053,
                                             IDC_STATUS_1052};
}  // namespace

void SystemReadouts::ShowMemorySize() {
    if (auto text = MemorySizeText(facts_.TotalPhysicalMemory())) setText_(IDC_STATUS_1045, *text);
}

void SystemReadouts::ShowDiskSize() { setText_(IDC_STATUS_1044, DiskSizeText(facts_.DiskSizes())); }

void SystemReadouts::ShowProcessorInfo() {
    if (auto text = ProcessorText(facts_.ProcessorCount(), facts_.ProcessorMhz())) setText_(IDC_STATUS_1043, *text);
}

void SystemReadouts::ShowBiosDate() {
    if (auto value = facts_.BiosDate()) setText_(IDC_STATUS_1050, BiosDateText(*value));
}

void SystemReadouts::ShowProgramVersions() {
    for (size_t i = 0; i < kProgramVersions.size(); ++i) {
        if (auto version = facts_.ReadFileVersion(kProgramVersions[i].file))
            setText_(kVersionTextIds[i], VersionText(kProgramVersions[i], *version));
    }
}

void SystemReadouts::ShowAll() {
    ShowMemorySize();
    ShowDiskSize();
    ShowProcessorInfo();
    ShowBiosDate();
    ShowProgramVersions();
}

}  // namespace sysinfo
