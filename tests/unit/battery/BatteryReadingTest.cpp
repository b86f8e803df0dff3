#include "battery/BatteryReading.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using battery::BatteryReading;
using battery::PowerStatus;

constexpr int kBat = battery::kSourceBattery;
constexpr int kMains = battery::kSourceMains;
constexpr int kUnknown = battery::kUnknown;
constexpr uint32_t kNoTime = battery::kLifeTimeUnknown;

struct Case {
    const char* what;
    PowerStatus status;  // AC line, flag, percent, life time
    bool ignored;
    BatteryReading expected;
};

TEST(InterpretPowerStatus, SourcePercentAndMinutes) {
    const Case cases[] = {
        {"on battery, high", {0, 1, 80, 7500}, false, {kBat, 80, 125}},
        {"on battery, low", {0, 2, 12, 600}, false, {kBat, 12, 10}},
        {"on battery, critical", {0, 4, 3, 59}, false, {kBat, 3, 0}},
        {"on battery, charge flag 0 still read", {0, 0, 50, 3600}, false, {kBat, 50, 60}},
        {"on battery, life time unknown", {0, 1, 64, kNoTime}, false, {kBat, 64, kUnknown}},
        {"on battery, no system battery", {0, 128, 255, 3600}, false, {kBat, kUnknown, kUnknown}},
        {"on battery, 255 percent", {0, 1, 255, 120}, false, {kBat, kUnknown, 2}},
        {"on battery, 101 percent", {0, 1, 101, 120}, false, {kBat, kUnknown, 2}},
        {"on battery, 100 percent", {0, 1, 100, 120}, false, {kBat, 100, 2}},
        {"on battery, 0 percent", {0, 4, 0, 0}, false, {kBat, 0, 0}},
        {"largest known life time", {0, 1, 10, 0xFFFFFFFEu}, false, {kBat, 10, 71582788}},
        {"life time above INT_MAX divides unsigned", {0, 1, 10, 0x80000000u}, false,
         {kBat, 10, 35791394}},
        {"online, charging", {1, 8, 40, 7500}, false, {kMains, 40, kUnknown}},
        {"online, high", {1, 1, 100, kNoTime}, false, {kMains, 100, kUnknown}},
        {"online, high and charging", {1, 9, 90, 60}, false, {kMains, 90, kUnknown}},
        {"online, critical", {1, 4, 2, 60}, false, {kMains, 2, kUnknown}},
        {"online, unknown flag has charge bits", {1, 255, 255, kNoTime}, false,
         {kMains, kUnknown, kUnknown}},
        {"online, flag 0: ignored", {1, 0, 55, 3000}, true, {}},
        {"online, no system battery: ignored", {1, 128, 255, kNoTime}, true, {}},
        {"online, flag 0x70 without charge bits: ignored", {1, 0x70, 50, 60}, true, {}},
        {"AC unknown", {255, 1, 70, 3000}, false, {kMains, 70, 50}},
        {"AC unknown, flag 0 is not ignored", {255, 0, 70, 3000}, false, {kMains, 70, 50}},
        {"AC unknown, no battery", {255, 128, 255, 3000}, false, {kMains, kUnknown, kUnknown}},
        {"AC 2 counts as unknown", {2, 0, 5, 6000}, false, {kMains, 5, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = battery::InterpretPowerStatus(c.status);
        ASSERT_EQ(r.has_value(), !c.ignored);
        if (!r) continue;
        EXPECT_EQ(r->source, c.expected.source);
        EXPECT_EQ(r->percent, c.expected.percent);
        EXPECT_EQ(r->minutes, c.expected.minutes);
    }
}

// Feeds one scripted reading per query; a missing entry is a failed query.
class ScriptedSource : public battery::PowerStatusSource {
public:
    explicit ScriptedSource(std::vector<std::pair<bool, PowerStatus>> script)
        : script_(std::move(script)) {}
    bool Read(PowerStatus& status) override {
        ++queries;
        if (next_ >= script_.size()) return false;
        const auto& entry = script_[next_++];
        if (entry.first) status = entry.second;
        return entry.first;
    }
    int queries = 0;

private:
    std::vector<std::pair<bool, PowerStatus>> script_;
    size_t next_ = 0;
};

TEST(ReadBatteryStatus, QueriesOnceAndSkipsFailedQueries) {
    ScriptedSource source({{true, {0, 1, 77, 1800}}, {false, {0, 1, 10, 60}}, {true, {1, 0, 5, 60}}});
    const auto first = battery::ReadBatteryStatus(source);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->source, kBat);
    EXPECT_EQ(first->percent, 77);
    EXPECT_EQ(first->minutes, 30);
    EXPECT_EQ(source.queries, 1);

    EXPECT_FALSE(battery::ReadBatteryStatus(source).has_value()) << "failed query";
    EXPECT_FALSE(battery::ReadBatteryStatus(source).has_value()) << "ignored status";
    EXPECT_EQ(source.queries, 3);
}

}  // namespace
