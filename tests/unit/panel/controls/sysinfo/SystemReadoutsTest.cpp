#include "panel/controls/sysinfo/SystemReadouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

namespace {

using sysinfo::DriveSize;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = kMiB << 10;

TEST(SystemReadouts, MemoryClasses) {
    const struct {
        uint64_t bytes;
        const char* text;  // nullptr: no text
    } cases[] = {
        {0, "256"},
        {256 * kMiB, "256"},
        {256 * kMiB + kMiB - 1, "256"},  // truncated to whole MiB
        {256 * kMiB + kMiB, "512"},
        {512 * kMiB, "512"},
        {513 * kMiB, "1"},
        {kGiB, "1"},
        {kGiB + kMiB, nullptr},
        {kGiB + kGiB / 2, nullptr},     // 1.5 GiB
        {2047 * kMiB, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = sysinfo::MemorySizeText(c.bytes);
        if (c.text == nullptr)
            EXPECT_FALSE(text.has_value()) << c.bytes;
        else
            EXPECT_EQ(text.value_or("(none)"), c.text) << c.bytes;
    }
}

TEST(SystemReadouts, DiskSumsPerDrive) {
    const DriveSize cd{false, 700 * kMiB};
    const DriveSize unreadable{true, std::nullopt};
    const struct {
        const char* name;
        std::vector<DriveSize> drives;
        const char* text;
    } cases[] = {
        {"C: fixed 30 GiB, D: a CD drive", {{true, 30 * kGiB}, cd, {}, {}}, "30"},
        {"one disk of 1023 MiB", {{true, 1023 * kMiB}, {}, {}, {}}, "0"},
        {"two disks of 512 MiB make one GiB", {{true, 512 * kMiB}, {true, 512 * kMiB}, {}, {}}, "1"},
        {"truncated per drive, not in the sum",
         {{true, 512 * kMiB + kMiB - 1}, {true, 512 * kMiB - 1}, {}, {}}, "0"},
        {"an unreadable fixed drive counts nothing", {{true, 4 * kGiB}, unreadable, {}, {}}, "4"},
        {"no fixed disk", {cd, {}, {}, {}}, "0"},
        {"four fixed disks", {{true, 10 * kGiB}, {true, 20 * kGiB}, {true, 30 * kGiB}, {true, 40 * kGiB}}, "100"},
    };
    for (const auto& c : cases) EXPECT_EQ(sysinfo::DiskSizeText(c.drives), c.text) << c.name;
}

TEST(SystemReadouts, ProcessorCountAndClock) {
    const struct {
        unsigned count;
        std::optional<uint32_t> mhz;
        const char* text;
    } cases[] = {
        {1, 800, "1- 800"},
        {1, 999, "1- 999"},
        {1, 1000, "1- 1.00"},
        {1, 1200, "1- 1.20"},
        {2, 1866, "2- 1.87"},
        {4, 3000, "4- 3.00"},
        {1, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = sysinfo::ProcessorText(c.count, c.mhz);
        if (c.text == nullptr)
            EXPECT_FALSE(text.has_value());
        else
            EXPECT_EQ(text.value_or("(none)"), c.text);
    }
}

sysinfo::BiosDateValue Value(const char* s) {
    sysinfo::BiosDateValue v{};
    std::strncpy(v.data(), s, v.size() - 1);
    return v;
}

TEST(SystemReadouts, BiosDate) {
    EXPECT_EQ(sysinfo::BiosDateText(Value("04/17/08")), "04.17.08");
    EXPECT_EQ(sysinfo::BiosDateText(Value("12/31/2007")), "12.31.20");  // ends after 8
    EXPECT_EQ(sysinfo::BiosDateText(Value("")), "");
    sysinfo::BiosDateValue full;
    full.fill('9');  // a value without its end: never read past the buffer
    EXPECT_EQ(sysinfo::BiosDateText(full), "99.99.99");
}

TEST(SystemReadouts, ProgramVersions) {
    const auto& win = sysinfo::kProgramVersions[0];
    EXPECT_STREQ(win.file, "TavWin.exe");
    EXPECT_EQ(sysinfo::VersionText(win, {1, 4, 2, 0}), "w1.42");
    EXPECT_EQ(sysinfo::VersionText(win, {1, 4, 12, 0}), "w1.412");
    EXPECT_EQ(sysinfo::VersionText(win, {1, 4, 2, 9}), "w1.42");  // the fourth part is not shown
    const struct {
        size_t index;
        const char* file;
        const char* text;
    } programs[] = {{1, "TavCam.exe", "c2.01"}, {2, "TavBat.exe", "b2.01"}, {3, "TavTimer.exe", "t2.01"}};
    for (const auto& p : programs) {
        EXPECT_STREQ(sysinfo::kProgramVersions[p.index].file, p.file);
        EXPECT_EQ(sysinfo::VersionText(sysinfo::kProgramVersions[p.index], {2, 0, 1, 0}), p.text);
    }
}

class FakeFacts : public sysinfo::SystemFacts {
public:
    uint64_t memory = 512 * kMiB;
    std::vector<DriveSize> drives{{true, 30 * kGiB}, {false, std::nullopt}, {}, {}};
    std::optional<uint32_t> mhz = 800;
    std::optional<sysinfo::BiosDateValue> bios = Value("04/17/08");
    std::map<std::string, sysinfo::FileVersion> versions{{"TavWin.exe", {1, 4, 2, 0}},
                                                         {"TavBat.exe", {1, 0, 3, 0}}};

    uint64_t TotalPhysicalMemory() override { return memory; }
    std::vector<DriveSize> DiskSizes() override { return drives; }
    unsigned ProcessorCount() override { return 1; }
    std::optional<uint32_t> ProcessorMhz() override { return mhz; }
    std::optional<sysinfo::BiosDateValue> BiosDate() override { return bios; }
    std::optional<sysinfo::FileVersion> ReadFileVersion(const char* file) override {
        auto it = versions.find(file);
        if (it == versions.end()) return std::nullopt;
        return it->second;
    }
};

using Texts = std::vector<std::pair<int, std::string>>;

TEST(SystemReadouts, StartUpFillsTheTextsInOrderAndSkipsWhatCannotBeRead) {
    FakeFacts facts;
    Texts texts;
    sysinfo::SystemReadouts readouts(facts, [&](int id, const std::string& t) { texts.emplace_back(id, t); });
    readouts.ShowAll();
    // No version resource in TavCam.exe or TavTimer.exe: 1054 and 1052 stay.
    EXPECT_EQ(texts, (Texts{{1045, "512"}, {1044, "30"}, {1043, "1- 800"}, {1050, "04.17.08"},
                            {1057, "w1.42"}, {1053, "b1.03"}}));

    facts.memory = kGiB + kGiB / 2;
    facts.mhz.reset();
    facts.bios.reset();
    facts.versions.clear();
    texts.clear();
    readouts.ShowAll();
    EXPECT_EQ(texts, (Texts{{1044, "30"}})) << "the disk text is always written";
}

}  // namespace
