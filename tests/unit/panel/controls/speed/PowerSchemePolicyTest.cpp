#include "panel/controls/speed/PowerSchemePolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/controls/speed/SpeedControls.h"
#include "tests/unit/panel/controls/RecordingHost.h"

namespace panel {
namespace {

// Power schemes as the platform answers them, with the calls recorded.
struct FakeSchemes : PowerSchemes {
    bool activeOk = true;
    unsigned active = 1;
    bool readOk = true;
    uint8_t ac = kThrottleNone;
    uint8_t dc = kThrottleNone;
    bool writeOk = true;
    bool setOk = true;
    std::vector<std::string> calls;
    ProcessorPolicyRecord written;

    bool GetActiveScheme(unsigned& scheme) override {
        calls.push_back("active");
        if (activeOk) scheme = active;
        return activeOk;
    }
    bool ReadProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override {
        calls.push_back("read " + std::to_string(scheme));
        if (!readOk) return false;
        for (std::size_t i = 0; i < record.bytes.size(); ++i) record.bytes[i] = uint8_t(i * 7);
        record.setAcThrottle(ac);
        record.setDcThrottle(dc);
        return true;
    }
    bool WriteProcessorScheme(unsigned scheme, ProcessorPolicyRecord& record) override {
        calls.push_back("write " + std::to_string(scheme));
        written = record;
        return writeOk;
    }
    bool SetActiveScheme(unsigned scheme) override {
        calls.push_back("set-active " + std::to_string(scheme));
        return setOk;
    }
};

TEST(AdaptiveThrottle, FourOutcomes) {
    struct Case {
        const char* name;
        bool activeOk;
        unsigned active;
        bool readOk;
        uint8_t ac, dc;
        bool writeOk, setOk;
        std::vector<std::string> calls;
        const char* text;
    } cases[] = {
        {"no throttle, scheme 1 active", true, 1, true, 0, 0, true, true,
         {"active", "read 1", "write 1", "set-active 1"}, "RO"},
        {"no throttle on DC only, scheme 1 not active", true, 3, true, 3, 0, true, true,
         {"active", "read 1", "write 1"}, "RO"},
        {"active scheme unknown: written, not activated", false, 1, true, 0, 2, true, true,
         {"active", "read 1", "write 1"}, "RO"},
        {"already adaptive", true, 1, true, 3, 3, true, true, {"active", "read 1"}, "XO"},
        {"constant and degrade throttling are kept", true, 1, true, 1, 2, true, true,
         {"active", "read 1"}, "XO"},
        {"write fails", true, 1, true, 0, 3, false, true, {"active", "read 1", "write 1"}, "RE"},
        {"activation fails", true, 1, true, 3, 0, true, false,
         {"active", "read 1", "write 1", "set-active 1"}, "RE"},
        {"read fails", true, 1, false, 0, 0, true, true, {"active", "read 1"}, "?E"},
    };
    for (const Case& c : cases) {
        FakeSchemes schemes;
        schemes.activeOk = c.activeOk;
        schemes.active = c.active;
        schemes.readOk = c.readOk;
        schemes.ac = c.ac;
        schemes.dc = c.dc;
        schemes.writeOk = c.writeOk;
        schemes.setOk = c.setOk;
        RecordingHost host;
        SpeedControls(host).EnsureAdaptiveThrottle(schemes);
        EXPECT_EQ(schemes.calls, c.calls) << c.name;
        EXPECT_EQ(host.Take(), (std::vector<std::string>{std::string("text 1038 ") + c.text}))
            << c.name;
    }
}

TEST(AdaptiveThrottle, WritesBackTheRecordWithOnlyTheThrottleBytesChanged) {
    FakeSchemes schemes;
    schemes.ac = kThrottleNone;
    schemes.dc = 2;  // degrade: kept
    ASSERT_EQ(AdjustProcessorThrottle(schemes), ThrottleOutcome::Changed);
    for (std::size_t i = 0; i < ProcessorPolicyRecord::kSize; ++i) {
        uint8_t expected = uint8_t(i * 7);
        if (i == ProcessorPolicyRecord::kAcThrottleOffset) expected = kThrottleAdaptive;
        if (i == ProcessorPolicyRecord::kDcThrottleOffset) expected = 2;
        EXPECT_EQ(schemes.written.bytes[i], expected) << "offset " << i;
    }
}

}  // namespace
}  // namespace panel
