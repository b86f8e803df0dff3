/*
 * Answers requests about the battery profile. Handle turns a ProfileSet into one new set of
 * targets, passes it on in a single ChangeProfile call, and completes the answer, whatever the op,
 * with the panel's state, to which FillState adds the power source and the profile.
 */
#include "panel/profile/ProfileRequests.h"

#include <algorithm>

namespace panel {

namespace {

// Brightness..Wan are the profile's settings in its own order.
ProfileSetting ProfileSettingOf(suite::SettingId id) {
    return kProfileSettings[static_cast<size_t>(id) - static_cast<size_t>(suite::SettingId::Brightness)];
}

}  // namespace

void ProfileRequests::FillState(suite::PanelState& state) const {
    switch (power_.Read()) {
    case PowerSource::Mains: state.powerSource = suite::kPowerSourceMains; break;
    case PowerSource::Battery: state.powerSource = suite::kPowerSourceBattery; break;
    case PowerSource::Unknown: state.powerSource = suite::kPowerSourceUnknown; break;
    }
    state.profileApplied = rules_.applied();
    for (size_t i = 0; i < kProfileSettingCount; ++i)
        state.batteryProfile[i] = store_.profile().targets[i].value_or(suite::kProfileLeave);
}

std::optional<suite::PanelAnswer> ProfileRequests::Handle(const suite::PanelRequest& request, uint32_t now,
                                                          Readiness readiness) {
    // A request past its deadline changes nothing and gets no answer.
    if (suite::DeadlinePassed(now, request.deadlineTick)) return std::nullopt;
    suite::PanelAnswer answer;
    answer.requestId = request.requestId;
    answer.op = request.op;
    if (request.op == suite::RequestOp::ProfileSet) {
        const size_t count = std::min<size_t>(request.count, suite::kMaxRequestSettings);
        answer.count = static_cast<uint32_t>(count);
        ProfileValues targets = store_.profile().targets;
        bool changed = false;
        for (size_t i = 0; i < count; ++i) {
            const suite::SettingTarget& t = request.settings[i];
            std::optional<int>& entry = At(targets, ProfileSettingOf(t.setting));
            const std::optional<int> wanted =
                t.target == suite::kProfileLeave ? std::nullopt : std::optional<int>(t.target);
            // Compared with the targets as changed so far: when brightness is 30, asking for 40
            // twice in one request gives Done, then Already.
            const bool already = entry == wanted;
            entry = wanted;
            changed = changed || !already;
            answer.results[i] = {t.setting, already ? suite::SettingOutcome::Already : suite::SettingOutcome::Done,
                                 suite::RefusalReason::None};
        }
        // One call serves the whole request, and none is made when every entry was Already, so
        // nothing is written then. On failure only the Done entries turn to Refused; an Already
        // entry asked for nothing new.
        if (changed && !rules_.ChangeProfile(targets)) {
            for (size_t i = 0; i < count; ++i)
                if (answer.results[i].outcome == suite::SettingOutcome::Done)
                    answer.results[i] = {answer.results[i].setting, suite::SettingOutcome::Refused,
                                         suite::RefusalReason::NotSaved};
        }
    }
    // Taken after the change, so the answer shows the profile as it now stands. FillState must
    // come second, as this assignment replaces the whole state.
    answer.state = requests_.State(readiness);
    FillState(answer.state);
    return answer;
}

}  // namespace panel
