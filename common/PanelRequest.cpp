#include "common/PanelRequest.h"

namespace suite {

namespace {

constexpr uint32_t kRequestMagic = kRequestTag;
constexpr uint32_t kAnswerMagic = kAnswerTag;

constexpr TargetRange kRanges[] = {
    {0, 100},  // Brightness
    {0, 1},    // Speed
    {0, 1},    // FullSpeed
    {0, 1},    // Lan
    {0, 1},    // Bluetooth
    {0, 1},    // Camera
    {0, 1},    // Wan
    {1, 1},    // WanReset
    {0, 1},    // Window
};
static_assert(sizeof kRanges / sizeof kRanges[0] == kLastSetting - kFirstSetting + 1,
              "one range per setting");

// Reads and writes little-endian words at a moving offset. A reader never
// reads past the size it was given.
class WordWriter {
public:
    explicit WordWriter(uint8_t* out) : out_(out) {}
    void Put(uint32_t word) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<uint8_t>(word >> (8 * i));
    }

private:
    uint8_t* out_;
    size_t at_ = 0;
};

class WordReader {
public:
    WordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Take() {
        if (at_ + 4 > size_) return 0;
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return word;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool KnownSetting(uint32_t word) { return word >= kFirstSetting && word <= kLastSetting; }

bool ValidTarget(uint32_t setting, uint32_t word) {
    const std::optional<TargetRange> range = TargetRangeOf(setting);
    const int32_t target = static_cast<int32_t>(word);
    return range && target >= range->min && target <= range->max;
}

bool KnownOp(uint32_t word) {
    return word >= static_cast<uint32_t>(RequestOp::Get) && word <= static_cast<uint32_t>(RequestOp::ProfileSet);
}

bool ProfileSetting(uint32_t setting) {
    return setting >= static_cast<uint32_t>(SettingId::Brightness) && setting <= static_cast<uint32_t>(SettingId::Wan);
}

// A battery profile entry's target: its setting's, or "leave".
bool ValidProfileTarget(uint32_t setting, uint32_t word) {
    return ProfileSetting(setting) &&
           (static_cast<int32_t>(word) == kProfileLeave || ValidTarget(setting, word));
}

bool KnownOutcome(uint32_t word) {
    return word >= static_cast<uint32_t>(SettingOutcome::Done) &&
           word <= static_cast<uint32_t>(SettingOutcome::Refused);
}

// The head every record starts with: magic, version, size.
DecodeError CheckHead(WordReader& in, size_t size, size_t expected, uint32_t magic) {
    if (size != expected) return DecodeError::BadSize;
    if (in.Take() != magic) return DecodeError::BadMagic;
    if (in.Take() != kRequestVersion) return DecodeError::BadVersion;
    if (in.Take() != expected) return DecodeError::BadSize;
    return DecodeError::None;
}

bool IsFlag(uint32_t word) { return word <= 1; }

void PutHead(WordWriter& out, uint32_t magic, size_t size) {
    out.Put(magic);
    out.Put(kRequestVersion);
    out.Put(static_cast<uint32_t>(size));
}

}  // namespace

std::optional<TargetRange> TargetRangeOf(uint32_t setting) {
    if (!KnownSetting(setting)) return std::nullopt;
    return kRanges[setting - kFirstSetting];
}

RequestBytes EncodeRequest(const PanelRequest& request) {
    RequestBytes bytes{};
    WordWriter out(bytes.data());
    PutHead(out, kRequestMagic, kRequestSize);
    out.Put(request.requestId);
    out.Put(request.deadlineTick);
    out.Put(static_cast<uint32_t>(request.op));
    out.Put(request.count);
    for (const SettingTarget& s : request.settings) {
        out.Put(static_cast<uint32_t>(s.setting));
        out.Put(static_cast<uint32_t>(s.target));
    }
    return bytes;
}

DecodeError DecodeRequest(const uint8_t* data, size_t size, PanelRequest& out) {
    if (data == nullptr) return DecodeError::BadSize;
    WordReader in(data, size);
    const DecodeError head = CheckHead(in, size, kRequestSize, kRequestMagic);
    if (head != DecodeError::None) return head;
    PanelRequest request;
    request.requestId = in.Take();
    request.deadlineTick = in.Take();
    const uint32_t op = in.Take();
    request.count = in.Take();
    if (!KnownOp(op) || request.count > kMaxRequestSettings) return DecodeError::BadField;
    request.op = static_cast<RequestOp>(op);
    const bool sets = request.op == RequestOp::Set || request.op == RequestOp::ProfileSet;
    if (sets != (request.count != 0)) return DecodeError::BadField;
    for (size_t i = 0; i < kMaxRequestSettings; ++i) {
        const uint32_t setting = in.Take();
        const uint32_t target = in.Take();
        if (i >= request.count) continue;  // unused pairs are not looked at
        const bool valid = request.op == RequestOp::ProfileSet ? ValidProfileTarget(setting, target)
                                                               : ValidTarget(setting, target);
        if (!valid) return DecodeError::BadField;
        request.settings[i] = SettingTarget{static_cast<SettingId>(setting), static_cast<int32_t>(target)};
    }
    out = request;
    return DecodeError::None;
}

AnswerBytes EncodeAnswer(const PanelAnswer& answer) {
    AnswerBytes bytes{};
    WordWriter out(bytes.data());
    PutHead(out, kAnswerMagic, kAnswerSize);
    out.Put(answer.requestId);
    out.Put(static_cast<uint32_t>(answer.op));
    out.Put(answer.count);
    for (const SettingResult& r : answer.results) {
        out.Put(static_cast<uint32_t>(r.setting));
        out.Put(static_cast<uint32_t>(r.outcome));
        out.Put(static_cast<uint32_t>(r.reason));
    }
    const PanelState& s = answer.state;
    out.Put(s.brightnessPercent);
    out.Put(s.brightnessLevel);
    out.Put(s.speed);
    for (bool flag : {s.fullSpeed, s.lan, s.bluetooth, s.camera, s.wan, s.wanResetRunning,
                      s.windowShown, s.linkSynchronised, s.starting})
        out.Put(flag ? 1u : 0u);
    out.Put(static_cast<uint32_t>(s.version[0]) | static_cast<uint32_t>(s.version[1]) << 16);
    out.Put(static_cast<uint32_t>(s.version[2]) | static_cast<uint32_t>(s.version[3]) << 16);
    out.Put(s.powerSource);
    out.Put(s.profileApplied ? 1u : 0u);
    for (int32_t target : s.batteryProfile) out.Put(static_cast<uint32_t>(target));
    return bytes;
}

DecodeError DecodeAnswer(const uint8_t* data, size_t size, PanelAnswer& out) {
    if (data == nullptr) return DecodeError::BadSize;
    WordReader in(data, size);
    const DecodeError head = CheckHead(in, size, kAnswerSize, kAnswerMagic);
    if (head != DecodeError::None) return head;
    PanelAnswer answer;
    answer.requestId = in.Take();
    const uint32_t op = in.Take();
    answer.count = in.Take();
    if (!KnownOp(op) || answer.count > kMaxRequestSettings) return DecodeError::BadField;
    answer.op = static_cast<RequestOp>(op);
    for (size_t i = 0; i < kMaxRequestSettings; ++i) {
        const uint32_t setting = in.Take();
        const uint32_t outcome = in.Take();
        const uint32_t reason = in.Take();
        if (i >= answer.count) continue;
        if (!KnownSetting(setting) || !KnownOutcome(outcome) || reason > kLastReason)
            return DecodeError::BadField;
        answer.results[i] = SettingResult{static_cast<SettingId>(setting),
                                          static_cast<SettingOutcome>(outcome),
                                          static_cast<RefusalReason>(reason)};
    }
    PanelState& s = answer.state;
    s.brightnessPercent = in.Take();
    s.brightnessLevel = in.Take();
    s.speed = in.Take();
    if (s.brightnessPercent > 100 || s.brightnessLevel > 255 || s.speed > 1) return DecodeError::BadField;
    for (bool* flag : {&s.fullSpeed, &s.lan, &s.bluetooth, &s.camera, &s.wan, &s.wanResetRunning,
                       &s.windowShown, &s.linkSynchronised, &s.starting}) {
        const uint32_t word = in.Take();
        if (!IsFlag(word)) return DecodeError::BadField;
        *flag = word == 1;
    }
    const uint32_t high = in.Take();
    const uint32_t low = in.Take();
    s.version = {static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16),
                 static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16)};
    s.powerSource = in.Take();
    const uint32_t applied = in.Take();
    if (s.powerSource > kPowerSourceBattery || !IsFlag(applied)) return DecodeError::BadField;
    s.profileApplied = applied == 1;
    for (size_t i = 0; i < kProfileSettings; ++i) {
        const uint32_t target = in.Take();
        if (!ValidProfileTarget(static_cast<uint32_t>(SettingId::Brightness) + static_cast<uint32_t>(i), target))
            return DecodeError::BadField;
        s.batteryProfile[i] = static_cast<int32_t>(target);
    }
    out = answer;
    return DecodeError::None;
}

}  // namespace suite
