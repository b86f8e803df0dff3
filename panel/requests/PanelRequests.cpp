/*
 * Carries out setting requests against the panel's controls and reports the resulting state.
 * Handle checks the deadline, guards against a nested Set and passes the targets to ApplyTargets,
 * which checks range and readiness before Apply acts on one setting. Apply compares the target
 * with Current first, so an operation runs only when there is something to change. State reads
 * through the same Current for its switches, so answers and comparisons agree.
 */
#include "panel/requests/PanelRequests.h"

#include <algorithm>

#include "panel/controls/brightness/BrightnessMapping.h"

namespace panel {

using suite::RefusalReason;
using suite::SettingId;
using suite::SettingOutcome;
using suite::SettingResult;
using suite::SettingTarget;

namespace {

// Meaningful only when the panel is not Ready: Ready itself would come out as NotSynchronised, so
// the caller tests for it first.
RefusalReason ReasonOf(Readiness readiness) {
    return readiness == Readiness::Starting ? RefusalReason::Starting : RefusalReason::NotSynchronised;
}

SettingResult Result(SettingId setting, SettingOutcome outcome, RefusalReason reason = RefusalReason::None) {
    return SettingResult{setting, outcome, reason};
}

}  // namespace

int32_t PanelRequests::Current(SettingId setting) const {
    const HardwareState& s = host_.State();
    // ValueOf drops the "set" flag in bit 31, so 0x80000001 reads as 1 and counts as on. Any value
    // other than 1 is off here, whereas the LAN below is on for any non-zero value.
    const auto on = [](uint32_t field) { return ValueOf(field) == 1 ? 1 : 0; };
    switch (setting) {
    case SettingId::Brightness:
        return SliderFromBrightness(static_cast<int>(ValueOf(s.brightnessLevel)));
    case SettingId::Speed: return static_cast<int32_t>(ValueOf(s.speedMode));
    case SettingId::FullSpeed: return ValueOf(s.fullSpeed) == SpeedControls::kFullSpeedOn ? 1 : 0;
    case SettingId::Lan: return ValueOf(s.lanPower) != 0 ? 1 : 0;
    case SettingId::Bluetooth: return on(s.bluetoothPower);
    case SettingId::Camera: return on(s.cameraPower);
    case SettingId::Wan: return on(s.wanPower);
    case SettingId::WanReset: return radios_.Wan().ResetRunning() ? 1 : 0;
    case SettingId::Window: return window_.IsPanelShown() ? 1 : 0;
    }
    return -1;
}

// Expects a target already checked by ApplyTargets. The order of the tests decides the answer: a
// running WAN reset comes first, then "already so", then the rules of the single setting.
// Switching Bluetooth off while it is off and the LAN is off therefore gives Already, not LanOff.
SettingResult PanelRequests::Apply(const SettingTarget& t) {
    const SettingId id = t.setting;
    const bool on = t.target != 0;
    const bool resetRunning = radios_.Wan().ResetRunning();
    // The WAN boxes and "Reset" are greyed for the whole cycle.
    if ((id == SettingId::Wan || id == SettingId::WanReset) && resetRunning)
        return Result(id, SettingOutcome::Refused, RefusalReason::WanResetRunning);
    // Reset is an action rather than a value to reach: no cycle runs at this point, so Current
    // would give 0 for it.
    if (id != SettingId::WanReset) {
        const bool already =
            Current(id) == t.target ||
            // A percent whose level the stored one already is (5 % and 0 %
            // are both level 6).
            (id == SettingId::Brightness &&
             BrightnessFromSlider(t.target) == static_cast<int>(ValueOf(host_.State().brightnessLevel)));
        if (already) return Result(id, SettingOutcome::Already);
    }
    switch (id) {
    case SettingId::Brightness: brightness_.ApplyPercent(t.target); break;
    case SettingId::Speed: speed_.OnSpeedModeRequest(t.target); break;
    // The speed mode is read here and not at the start of the list, so a Speed target placed
    // earlier in the same list can decide whether this one is refused.
    case SettingId::FullSpeed:
        // The box is hidden outside "Auto".
        if (ValueOf(host_.State().speedMode) != 0)
            return Result(id, SettingOutcome::Refused, RefusalReason::PowerSaving);
        speed_.SetFullSpeed(on);
        break;
    case SettingId::Lan: radios_.Lan().OnLanClicked(on); break;
    case SettingId::Bluetooth:
        // Its boxes are greyed while the LAN is off.
        if (!radios_.Lan().LanOn()) return Result(id, SettingOutcome::Refused, RefusalReason::LanOff);
        radios_.Bluetooth().OnBluetoothClicked(on);
        break;
    case SettingId::Camera: radios_.Camera().OnCameraClicked(on); break;
    case SettingId::Wan: radios_.Wan().OnWanClicked(on); break;
    case SettingId::WanReset: radios_.Wan().ResetWan(); break;
    case SettingId::Window: window_.SetPanelShown(on); break;
    }
    // Done says that the control's operation was called; no result is read back from it.
    return Result(id, SettingOutcome::Done);
}

std::vector<SettingResult> PanelRequests::ApplyTargets(const std::vector<SettingTarget>& targets,
                                                       Readiness readiness) {
    std::vector<SettingResult> results;
    results.reserve(targets.size());
    for (const SettingTarget& t : targets) {
        const std::optional<suite::TargetRange> range = suite::TargetRangeOf(static_cast<uint32_t>(t.setting));
        // Callers in this program pass only listed settings and targets; one
        // that is not is a mistake, never a reason to act.
        if (!range || t.target < range->min || t.target > range->max) {
            // Tested before readiness, so a target out of range gets reason None even while the
            // panel is starting. A result is still added, which keeps results[i] matched to
            // targets[i].
            results.push_back(Result(t.setting, SettingOutcome::Refused, RefusalReason::None));
            continue;
        }
        results.push_back(readiness == Readiness::Ready
                              ? Apply(t)
                              : Result(t.setting, SettingOutcome::Refused, ReasonOf(readiness)));
    }
    return results;
}

std::optional<suite::PanelAnswer> PanelRequests::Handle(const suite::PanelRequest& request,
                                                        uint32_t now, Readiness readiness) {
    // Tested before anything is read or changed, so a late request has no effect at all.
    if (suite::DeadlinePassed(now, request.deadlineTick)) return std::nullopt;
    suite::PanelAnswer answer;
    answer.requestId = request.requestId;
    answer.op = request.op;
    if (request.op == suite::RequestOp::Set) {
        // The count comes from the asker, so it is capped before it is used to index the settings
        // and the results.
        const size_t count = std::min<size_t>(request.count, suite::kMaxRequestSettings);
        answer.count = static_cast<uint32_t>(count);
        // Only Set is guarded: another operation that arrives during a Set still gets its state. A
        // refused Set repeats each setting in its results, so the asker can match them up.
        if (handling_) {
            for (size_t i = 0; i < count; ++i)
                answer.results[i] = Result(request.settings[i].setting, SettingOutcome::Refused,
                                           RefusalReason::Busy);
        } else {
            handling_ = true;
            const std::vector<SettingTarget> targets(request.settings.begin(),
                                                     request.settings.begin() + static_cast<long>(count));
            const std::vector<SettingResult> results = ApplyTargets(targets, readiness);
            handling_ = false;
            for (size_t i = 0; i < results.size(); ++i) answer.results[i] = results[i];
        }
    }
    // Taken after the targets were applied, so the answer shows the state they led to; a Busy
    // answer carries it too.
    answer.state = State(readiness);
    return answer;
}

suite::PanelState PanelRequests::State(Readiness readiness) const {
    const HardwareState& s = host_.State();
    suite::PanelState state;
    state.brightnessLevel = ValueOf(s.brightnessLevel);
    // Worked out from the stored level, so it can differ from the percent last asked for when
    // several percents share one level.
    state.brightnessPercent = static_cast<uint32_t>(SliderFromBrightness(static_cast<int>(state.brightnessLevel)));
    // Any mode other than 1 is reported as 0, while Current hands back the stored value unchanged.
    state.speed = ValueOf(s.speedMode) == 1 ? 1 : 0;
    state.fullSpeed = Current(SettingId::FullSpeed) == 1;
    state.lan = Current(SettingId::Lan) == 1;
    state.bluetooth = Current(SettingId::Bluetooth) == 1;
    state.camera = Current(SettingId::Camera) == 1;
    state.wan = Current(SettingId::Wan) == 1;
    state.wanResetRunning = radios_.Wan().ResetRunning();
    state.windowShown = window_.IsPanelShown();
    state.linkSynchronised = readiness == Readiness::Ready;
    state.starting = readiness == Readiness::Starting;
    state.version = version_;
    return state;
}

}  // namespace panel
