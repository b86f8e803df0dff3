// The texts of the panel's system readouts, filled once at start-up: memory
// class, fixed-disk capacity, processor count and clock, BIOS date and the
// versions of four programs of the suite. A readout whose fact cannot be
// read has no text (the control keeps what it shows).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sysinfo {

// "256" up to 256 MiB, "512" up to 512 MiB, "1" up to 1 GiB; none above.
std::optional<std::string> MemorySizeText(uint64_t totalPhysicalBytes);

// The drives whose sizes are added up, in this order.
constexpr std::array<const char*, 4> kDiskDrives{"c:", "d:", "e:", "f:"};

struct DriveSize {
    bool fixedDisk = false;
    std::optional<uint64_t> totalBytes;  // none when the size cannot be read
};

// The fixed disks' sizes in MiB (truncated per drive) summed, then whole
// GiB: "%d".
std::string DiskSizeText(const std::vector<DriveSize>& drives);

// "%u-" processor count, then " %d" MHz below 1000 or " %.2f" GHz; none
// when the clock cannot be read.
std::optional<std::string> ProcessorText(unsigned processorCount, std::optional<uint32_t> mhz);

// The "SystemBiosDate" value as read into a zeroed 16-byte buffer: the
// characters at 2 and 5 become '.', and the text ends after 8 characters
// (MM/DD/YY becomes MM.DD.YY).
using BiosDateValue = std::array<char, 16>;
std::string BiosDateText(const BiosDateValue& value);

// A file version's four parts, most significant first.
using FileVersion = std::array<uint16_t, 4>;

struct ProgramVersionReadout {
    const char* file;
    const char* format;  // takes the first three parts
};
constexpr std::array<ProgramVersionReadout, 4> kProgramVersions{{
    {"TavWin.exe", "w%d.%d%d"},
    {"TavCam.exe", "c%d.%d%d"},
    {"TavBat.exe", "b%d.%d%d"},
    {"TavTimer.exe", "t%d.%d%d"},
}};

// 1.4.2.0 with "w%d.%d%d" gives "w1.42"; 1.4.12.0 gives "w1.412".
std::string VersionText(const ProgramVersionReadout& program, const FileVersion& version);

// The facts behind the readouts (Windows: WinSystemFacts).
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    virtual uint64_t TotalPhysicalMemory() = 0;
    // kDiskDrives in order.
    virtual std::vector<DriveSize> DiskSizes() = 0;
    virtual unsigned ProcessorCount() = 0;
    // "~MHz" of the first processor.
    virtual std::optional<uint32_t> ProcessorMhz() = 0;
    // "SystemBiosDate", when it fits the 16-byte buffer.
    virtual std::optional<BiosDateValue> BiosDate() = 0;
    // The file version of the file's version resource (root block "\").
    virtual std::optional<FileVersion> ReadFileVersion(const char* fileName) = 0;
};

// The five readouts of the panel's status rows, each run once at start-up
// in this order; a readout without its fact leaves its text alone.
class SystemReadouts {
public:
    using SetText = std::function<void(int id, const std::string& text)>;
    SystemReadouts(SystemFacts& facts, SetText setText) : facts_(facts), setText_(std::move(setText)) {}

    void ShowMemorySize();       // text 1045
    void ShowDiskSize();         // text 1044
    void ShowProcessorInfo();    // text 1043
    void ShowBiosDate();         // text 1050
    void ShowProgramVersions();  // texts 1057, 1054, 1053, 1052
    void ShowAll();

private:
    SystemFacts& facts_;
    SetText setText_;
};

}  // namespace sysinfo
