// The panel's request interface: a script's request to "TavWin" (read the
// whole state, or bring settings to target values) and the panel's answer.
// Both records cross a process boundary between builds of any word size, so
// they are fixed-size runs of little-endian 32-bit words with no pointers
// or handles, written and read only through the functions below. A record
// that is too short, too long, of another kind or version, or that names a
// setting, outcome or target outside the lists, is refused as a whole.
//
// Transport (see docs/ARCHITECTURE.md): WM_COPYDATA to the panel's window
// (marked with the property kRequestWindowProperty) with dwData kRequestTag and the request's bytes, wParam the asker's
// window; the panel answers, before it returns, with WM_COPYDATA kAnswerTag
// to that window.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace suite {

constexpr uint32_t kRequestTag = 0x51564154u;  // "TAVQ": the dwData of a request
constexpr uint32_t kAnswerTag = 0x41564154u;   // "TAVA": the dwData of an answer
constexpr uint32_t kRequestVersion = 1;
// The window property that marks the panel's main window as the one that
// takes requests (its message boxes carry the same title and class).
constexpr const char kRequestWindowProperty[] = "TavPanelRequests";
constexpr size_t kMaxRequestSettings = 8;

enum class RequestOp : uint32_t {
    Get = 1,         // the whole state, nothing changed
    Set = 2,         // each setting in turn to its target
    ProfileGet = 3,  // the whole state with the battery profile, nothing changed
    ProfileSet = 4,  // battery profile entries (Brightness..Wan) to a target or kProfileLeave
};

// The target of a battery profile entry that leaves its setting as it is.
constexpr int32_t kProfileLeave = -1;
// The settings a battery profile has: Brightness..Wan.
constexpr size_t kProfileSettings = 7;

// Settings a request may name. The numbers are part of the record.
enum class SettingId : uint32_t {
    Brightness = 1,  // percent of the panel's slider, 0..100
    Speed = 2,       // 0 auto, 1 power-saving
    FullSpeed = 3,   // 0 off, 1 on
    Lan = 4,         // 0 off, 1 on
    Bluetooth = 5,
    Camera = 6,
    Wan = 7,
    WanReset = 8,    // 1: power the module off and on again (an action)
    Window = 9,      // 0 hidden in the notification area, 1 shown
};
constexpr uint32_t kFirstSetting = 1;
constexpr uint32_t kLastSetting = 9;

// The targets a setting takes.
struct TargetRange {
    int32_t min;
    int32_t max;
};
// nullopt for a number that names no setting.
std::optional<TargetRange> TargetRangeOf(uint32_t setting);

enum class SettingOutcome : uint32_t {
    Done = 1,     // changed as asked
    Already = 2,  // it was so already; nothing was sent or written
    Refused = 3,  // nothing changed; the reason says why
};

// Why a setting was refused. The numbers are part of the record.
enum class RefusalReason : uint32_t {
    None = 0,
    LanOff = 1,             // Bluetooth needs the wireless LAN on
    PowerSaving = 2,        // "Full Speed" exists only in the speed mode "Auto"
    WanResetRunning = 3,    // the WAN switches wait for the reset cycle's end
    NotSynchronised = 4,    // the controller link is not synchronised
    Starting = 5,           // the panel has not finished its start-up
    Busy = 6,               // the panel is handling another request; ask again
    NotSaved = 7,           // the battery profile's file could not be written
};
constexpr uint32_t kLastReason = 7;

// One setting and its target.
struct SettingTarget {
    SettingId setting = SettingId::Brightness;
    int32_t target = 0;
};

struct SettingResult {
    SettingId setting = SettingId::Brightness;
    SettingOutcome outcome = SettingOutcome::Refused;
    RefusalReason reason = RefusalReason::None;
};

struct PanelRequest {
    uint32_t requestId = 0;
    // The system tick count (milliseconds, 32 bits, wrapping) by which the
    // panel must reach the request; one it reaches later is dropped unseen.
    uint32_t deadlineTick = 0;
    RequestOp op = RequestOp::Get;
    uint32_t count = 0;  // settings used, at most kMaxRequestSettings
    std::array<SettingTarget, kMaxRequestSettings> settings{};
};

// The panel's state after the request, as its controls hold it.
struct PanelState {
    uint32_t brightnessPercent = 0;  // the slider's position for the level
    uint32_t brightnessLevel = 0;    // the level sent to the controller, 6..156
    uint32_t speed = 0;              // 0 auto, 1 power-saving
    bool fullSpeed = false;
    bool lan = false;
    bool bluetooth = false;
    bool camera = false;
    bool wan = false;
    bool wanResetRunning = false;
    bool windowShown = false;
    bool linkSynchronised = false;
    bool starting = false;           // the start-up has not finished
    std::array<uint16_t, 4> version{};  // the panel's file version; zeros: unknown
    uint32_t powerSource = 0;           // 0 unknown, 1 mains, 2 battery
    bool profileApplied = false;        // the battery profile is in force
    // The battery profile's targets by setting (Brightness first), or
    // kProfileLeave.
    std::array<int32_t, kProfileSettings> batteryProfile{kProfileLeave, kProfileLeave, kProfileLeave,
                                                         kProfileLeave, kProfileLeave, kProfileLeave,
                                                         kProfileLeave};
};

constexpr uint32_t kPowerSourceUnknown = 0, kPowerSourceMains = 1, kPowerSourceBattery = 2;

struct PanelAnswer {
    uint32_t requestId = 0;
    RequestOp op = RequestOp::Get;
    uint32_t count = 0;  // one result per setting of the request
    std::array<SettingResult, kMaxRequestSettings> results{};
    PanelState state;
};

constexpr size_t kRequestHeaderWords = 7;  // magic, version, size, id, deadline, op, count
constexpr size_t kRequestSize = (kRequestHeaderWords + 2 * kMaxRequestSettings) * 4;
constexpr size_t kAnswerHeaderWords = 6;   // magic, version, size, id, op, count
constexpr size_t kAnswerStateWords = 14 + 2 + kProfileSettings;
constexpr size_t kAnswerSize =
    (kAnswerHeaderWords + 3 * kMaxRequestSettings + kAnswerStateWords) * 4;
static_assert(kRequestSize == 92, "the request record's size is part of the interface");
static_assert(kAnswerSize == 212, "the answer record's size is part of the interface");

using RequestBytes = std::array<uint8_t, kRequestSize>;
using AnswerBytes = std::array<uint8_t, kAnswerSize>;

enum class DecodeError {
    None,
    BadSize,     // not exactly the record's size
    BadMagic,    // another kind of record
    BadVersion,  // a version this build does not know
    BadField,    // an operation, count, setting, target or outcome outside its list
};

RequestBytes EncodeRequest(const PanelRequest& request);
DecodeError DecodeRequest(const uint8_t* data, size_t size, PanelRequest& out);
AnswerBytes EncodeAnswer(const PanelAnswer& answer);
DecodeError DecodeAnswer(const uint8_t* data, size_t size, PanelAnswer& out);

// True once `now` is later than `deadline` (tick counts, modulo 2^32: a
// deadline up to 24 days ahead).
constexpr bool DeadlinePassed(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) > 0;
}

}  // namespace suite
