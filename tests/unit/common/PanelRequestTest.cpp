// The request and answer records: what is written reads back the same, the
// bytes are the fixed little-endian layout both word sizes share, and a
// record of the wrong size, kind or version, or with a field outside its
// list, is refused.
#include "common/PanelRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using suite::DecodeError;
using suite::SettingId;
using suite::SettingTarget;

suite::PanelRequest SampleRequest() {
    suite::PanelRequest r;
    r.requestId = 0x01020304;
    r.deadlineTick = 0xFFFFFF00u;
    r.op = suite::RequestOp::Set;
    r.count = 2;
    r.settings[0] = {SettingId::Brightness, 100};
    r.settings[1] = {SettingId::Window, 0};
    return r;
}

TEST(PanelRequestRecord, RequestReadsBackAndHasItsLayout) {
    const suite::RequestBytes bytes = suite::EncodeRequest(SampleRequest());
    // magic "TAVQ", version 1, size 92, id little-endian.
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 16);
    EXPECT_EQ(head, (std::vector<uint8_t>{'T', 'A', 'V', 'Q', 1, 0, 0, 0, 92, 0, 0, 0, 4, 3, 2, 1}));
    suite::PanelRequest back;
    ASSERT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), back), DecodeError::None);
    EXPECT_EQ(back.requestId, 0x01020304u);
    EXPECT_EQ(back.deadlineTick, 0xFFFFFF00u);
    EXPECT_EQ(back.op, suite::RequestOp::Set);
    ASSERT_EQ(back.count, 2u);
    EXPECT_EQ(back.settings[0].setting, SettingId::Brightness);
    EXPECT_EQ(back.settings[0].target, 100);
    EXPECT_EQ(back.settings[1].setting, SettingId::Window);
}

TEST(PanelRequestRecord, AnswerReadsBack) {
    suite::PanelAnswer a;
    a.requestId = 9;
    a.op = suite::RequestOp::Set;
    a.count = 1;
    a.results[0] = {SettingId::Bluetooth, suite::SettingOutcome::Refused, suite::RefusalReason::LanOff};
    a.state.brightnessPercent = 70;
    a.state.brightnessLevel = 79;
    a.state.speed = 1;
    a.state.camera = true;
    a.state.linkSynchronised = true;
    a.state.version = {1, 4, 2, 0};
    const suite::AnswerBytes bytes = suite::EncodeAnswer(a);
    EXPECT_EQ(bytes[8], suite::kAnswerSize);
    suite::PanelAnswer back;
    ASSERT_EQ(suite::DecodeAnswer(bytes.data(), bytes.size(), back), DecodeError::None);
    EXPECT_EQ(back.requestId, 9u);
    EXPECT_EQ(back.results[0].reason, suite::RefusalReason::LanOff);
    EXPECT_EQ(back.state.brightnessLevel, 79u);
    EXPECT_EQ(back.state.speed, 1u);
    EXPECT_TRUE(back.state.camera);
    EXPECT_FALSE(back.state.lan);
    EXPECT_TRUE(back.state.linkSynchronised);
    EXPECT_EQ(back.state.version, (std::array<uint16_t, 4>{1, 4, 2, 0}));
}

// Offsets of the request's words.
constexpr size_t kVersion = 4, kSize = 8, kOp = 20, kCount = 24, kFirstSetting = 28, kFirstTarget = 32;

void SetWord(suite::RequestBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(PanelRequestRecord, BadRecordsAreRefused) {
    const suite::RequestBytes good = suite::EncodeRequest(SampleRequest());
    const struct {
        const char* name;
        size_t at;
        uint32_t word;
        DecodeError error;
    } cases[] = {
        {"magic", 0, 0x41564154u, DecodeError::BadMagic},
        {"version 2", kVersion, 2, DecodeError::BadVersion},
        {"version 0", kVersion, 0, DecodeError::BadVersion},
        {"size word", kSize, 93, DecodeError::BadSize},
        {"op", kOp, 3, DecodeError::BadField},
        {"count 9", kCount, 9, DecodeError::BadField},
        {"count 0 for a set", kCount, 0, DecodeError::BadField},
        {"count huge", kCount, 0xFFFFFFFFu, DecodeError::BadField},
        {"setting 0", kFirstSetting, 0, DecodeError::BadField},
        {"setting 10", kFirstSetting, 10, DecodeError::BadField},
        {"brightness 101", kFirstTarget, 101, DecodeError::BadField},
        {"brightness -1", kFirstTarget, 0xFFFFFFFFu, DecodeError::BadField},
    };
    for (const auto& c : cases) {
        suite::RequestBytes bytes = good;
        SetWord(bytes, c.at, c.word);
        suite::PanelRequest out;
        EXPECT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), out), c.error) << c.name;
    }
    suite::PanelRequest out;
    for (size_t size : {size_t{0}, size_t{4}, suite::kRequestSize - 1, suite::kRequestSize + 1})
        EXPECT_EQ(suite::DecodeRequest(good.data(), size, out), DecodeError::BadSize) << size;
    EXPECT_EQ(suite::DecodeRequest(nullptr, suite::kRequestSize, out), DecodeError::BadSize);
    // An answer is not a request, and the reverse.
    const suite::AnswerBytes answer = suite::EncodeAnswer(suite::PanelAnswer{});
    EXPECT_EQ(suite::DecodeRequest(answer.data(), answer.size(), out), DecodeError::BadSize);
    suite::PanelAnswer a;
    EXPECT_EQ(suite::DecodeAnswer(good.data(), good.size(), a), DecodeError::BadSize);
}

TEST(PanelRequestRecord, UnusedPairsAreNotLookedAt) {
    suite::RequestBytes bytes = suite::EncodeRequest(SampleRequest());
    SetWord(bytes, kFirstSetting + 8 * 5, 0xDEADBEEFu);  // the sixth pair, beyond count 2
    suite::PanelRequest out;
    EXPECT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), out), DecodeError::None);
}

TEST(PanelRequestRecord, AnswerFlagsOtherThanZeroOrOneAreRefused) {
    suite::AnswerBytes bytes = suite::EncodeAnswer(suite::PanelAnswer{});
    const size_t firstFlag = (6 + 3 * suite::kMaxRequestSettings + 3) * 4;
    bytes[firstFlag] = 2;
    suite::PanelAnswer out;
    EXPECT_EQ(suite::DecodeAnswer(bytes.data(), bytes.size(), out), DecodeError::BadField);
}

// The battery profile's requests: entries Brightness..Wan, each to a value
// or "leave"; the answer carries the power source, whether the profile is
// in force and its entries.
TEST(PanelRequestRecord, ProfileRequestsAndTheirAnswer) {
    suite::PanelRequest r;
    r.op = suite::RequestOp::ProfileSet;
    r.count = 2;
    r.settings[0] = {SettingId::Wan, 0};
    r.settings[1] = {SettingId::Brightness, suite::kProfileLeave};
    suite::RequestBytes bytes = suite::EncodeRequest(r);
    suite::PanelRequest back;
    ASSERT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), back), DecodeError::None);
    EXPECT_EQ(back.settings[1].target, suite::kProfileLeave);
    const struct {
        const char* what;
        suite::RequestOp op;
        uint32_t count;
        SettingTarget first;
        DecodeError expected;
    } cases[] = {
        {"leave outside a profile", suite::RequestOp::Set, 1, {SettingId::Wan, -1}, DecodeError::BadField},
        {"an action in a profile", suite::RequestOp::ProfileSet, 1, {SettingId::WanReset, 1}, DecodeError::BadField},
        {"the window in a profile", suite::RequestOp::ProfileSet, 1, {SettingId::Window, 1}, DecodeError::BadField},
        {"a value out of range", suite::RequestOp::ProfileSet, 1, {SettingId::Brightness, 101}, DecodeError::BadField},
        {"-2", suite::RequestOp::ProfileSet, 1, {SettingId::Camera, -2}, DecodeError::BadField},
        {"a profile set of nothing", suite::RequestOp::ProfileSet, 0, {SettingId::Wan, 0}, DecodeError::BadField},
        {"a profile get with settings", suite::RequestOp::ProfileGet, 1, {SettingId::Wan, 0}, DecodeError::BadField},
        {"a profile get", suite::RequestOp::ProfileGet, 0, {SettingId::Wan, 0}, DecodeError::None},
    };
    for (const auto& c : cases) {
        suite::PanelRequest q;
        q.op = c.op;
        q.count = c.count;
        q.settings[0] = c.first;
        bytes = suite::EncodeRequest(q);
        EXPECT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), back), c.expected) << c.what;
    }

    suite::PanelAnswer a;
    a.op = suite::RequestOp::ProfileGet;
    a.state.powerSource = suite::kPowerSourceBattery;
    a.state.profileApplied = true;
    a.state.batteryProfile = {40, suite::kProfileLeave, suite::kProfileLeave, 0, 0, suite::kProfileLeave, 0};
    suite::AnswerBytes answer = suite::EncodeAnswer(a);
    suite::PanelAnswer got;
    ASSERT_EQ(suite::DecodeAnswer(answer.data(), answer.size(), got), DecodeError::None);
    EXPECT_EQ(got.state.powerSource, suite::kPowerSourceBattery);
    EXPECT_TRUE(got.state.profileApplied);
    EXPECT_EQ(got.state.batteryProfile, a.state.batteryProfile);
    // A source or an entry outside its list is refused.
    const size_t source = suite::kAnswerSize - (2 + suite::kProfileSettings) * 4;
    answer[source] = 3;
    EXPECT_EQ(suite::DecodeAnswer(answer.data(), answer.size(), got), DecodeError::BadField);
    answer = suite::EncodeAnswer(a);
    answer[suite::kAnswerSize - 4] = 2;  // WAN 2
    EXPECT_EQ(suite::DecodeAnswer(answer.data(), answer.size(), got), DecodeError::BadField);
}

}  // namespace
