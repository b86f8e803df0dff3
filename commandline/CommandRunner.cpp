#include "commandline/CommandRunner.h"

#include "commandline/UsageText.h"

namespace ctl {

using suite::RefusalReason;
using suite::SettingOutcome;

namespace {

struct ReasonText {
    RefusalReason reason;
    const char* code;  // in JSON
    const char* text;  // in the error line
};

constexpr ReasonText kReasons[] = {
    {RefusalReason::None, "refused", "refused by the panel"},
    {RefusalReason::LanOff, "lan_off", "the wireless LAN is off"},
    {RefusalReason::PowerSaving, "power_saving", "the speed mode is power-saving"},
    {RefusalReason::WanResetRunning, "wan_reset_running", "a WAN reset is running"},
    {RefusalReason::NotSynchronised, "link_not_synchronised", "the panel's controller link is not synchronised"},
    {RefusalReason::Starting, "panel_starting", "the panel is still starting"},
    {RefusalReason::Busy, "busy", "the panel was busy with another request"},
    {RefusalReason::NotSaved, "not_saved", "the battery profile could not be saved"},
};

const ReasonText& ReasonOf(RefusalReason reason) {
    for (const ReasonText& r : kReasons)
        if (r.reason == reason) return r;
    return kReasons[0];
}

const char* OutcomeCode(SettingOutcome outcome) {
    switch (outcome) {
        case SettingOutcome::Done: return "done";
        case SettingOutcome::Already: return "already";
        default: return "refused";
    }
}

bool LinkReason(RefusalReason reason) {
    return reason == RefusalReason::NotSynchronised || reason == RefusalReason::Starting;
}

// The state name a change shows its result under.
std::string ShownName(const Change& change) {
    return change.setting == suite::SettingId::WanReset ? "wan-reset" : change.name;
}

std::string StateJson(const suite::PanelState& state) {
    std::string json = "{";
    for (size_t i = 0; i < kStateNameCount; ++i) {
        if (i) json += ",";
        json += JsonString(JsonKey(kStateNames[i])) + ":" + StateValueJson(state, kStateNames[i]);
    }
    return json + "}";
}

std::string StateText(const suite::PanelState& state) {
    std::string text;
    for (size_t i = 0; i < kStateNameCount; ++i)
        text += std::string(kStateNames[i]) + ": " + StateValueText(state, kStateNames[i]) + "\n";
    return text;
}

// The battery profile's entries, in the order of kSettings (Brightness
// first): "brightness: 40", "speed: leave".
std::string ProfileEntryText(const suite::PanelState& state, size_t i) {
    const int32_t target = state.batteryProfile[i];
    if (target == suite::kProfileLeave) return "leave";
    const auto setting = static_cast<suite::SettingId>(static_cast<uint32_t>(suite::SettingId::Brightness) + i);
    if (setting == suite::SettingId::Brightness) return std::to_string(target);
    if (setting == suite::SettingId::Speed) return target == 1 ? "power-saving" : "auto";
    return target == 1 ? "on" : "off";
}

// Brightness a number, speed a word, the switches booleans, "leave" as such.
std::string ProfileEntryJson(const suite::PanelState& state, size_t i) {
    const int32_t target = state.batteryProfile[i];
    if (target == suite::kProfileLeave || i == 1) return JsonString(ProfileEntryText(state, i));
    if (i == 0) return std::to_string(target);
    return target == 1 ? "true" : "false";
}

std::string ProfileText(const suite::PanelState& state) {
    std::string text;
    for (size_t i = 0; i < suite::kProfileSettings; ++i)
        text += std::string(kSettings[i].name) + ": " + ProfileEntryText(state, i) + "\n";
    return text + "power-source: " + StateValueText(state, "power-source") +
           "\nbattery-profile: " + StateValueText(state, "battery-profile") + "\n";
}

std::string ProfileJson(const suite::PanelState& state) {
    std::string json = "{";
    for (size_t i = 0; i < suite::kProfileSettings; ++i)
        json += std::string(i ? "," : "") + JsonString(JsonKey(kSettings[i].name)) + ":" + ProfileEntryJson(state, i);
    return json + "}";
}

std::string Head(bool ok, int exitCode) {
    return std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"exit_code\":" + std::to_string(exitCode);
}

}  // namespace

Outcome CommandRunner::Failure(const Options& options, int exitCode, const std::string& message,
                               const std::string& jsonFields) {
    Outcome outcome;
    outcome.exitCode = exitCode;
    outcome.error = "TavCtl: " + message;
    if (options.json && !options.quiet)
        outcome.out = Head(false, exitCode) + ",\"error\":" + JsonString(message) + jsonFields + "}\n";
    return outcome;
}

Outcome CommandRunner::Describe(const CommandLine& line, const std::string& version) {
    Outcome outcome;
    const bool json = line.options.json;
    switch (line.command) {
        case Command::Version:
            outcome.out = json ? Head(true, kExitDone) + ",\"version\":" + JsonString(version) + "}\n"
                               : "TavCtl " + version + "\n";
            break;
        case Command::List:
            outcome.out = json ? Head(true, kExitDone) + ",\"settings\":" + SettingListJson() + "}\n"
                               : SettingListText();
            break;
        default:
            outcome.out = json ? Head(true, kExitDone) + ",\"help\":" + JsonString(HelpText()) + "}\n" : HelpText();
            break;
    }
    if (line.options.quiet) outcome.out.clear();
    return outcome;
}

CommandRunner::Asked CommandRunner::Ask(suite::PanelRequest request, const Options& options) {
    Asked asked;
    const auto fail = [&](int code, const std::string& message) {
        asked.failure = Failure(options, code, message);
        return asked;
    };
    const std::string noAnswer = "the panel did not answer within " + std::to_string(options.timeoutMs) +
                                 " ms; nothing was changed";
    for (;;) {
        const unsigned now = clock_.NowMs();
        if (suite::DeadlinePassed(now, request.deadlineTick)) return fail(kExitNoAnswer, noAnswer);
        request.requestId = ++nextId_;
        const PanelChannel::AskResult result = panel_.Ask(request, request.deadlineTick - now + kAnswerGraceMs);
        switch (result.status) {
            case PanelChannel::AskStatus::Answered: break;
            case PanelChannel::AskStatus::NoAnswer:
            case PanelChannel::AskStatus::Dropped: return fail(kExitNoAnswer, noAnswer);
            case PanelChannel::AskStatus::Unreadable:
                return fail(kExitInternal, "the panel's request interface is of another version (or its answer "
                                           "could not be read); nothing was changed");
            case PanelChannel::AskStatus::AccessDenied:
                return fail(kExitAccessDenied, "access to the panel's window was refused (the panel runs with "
                                               "higher rights than TavCtl); nothing was changed");
            case PanelChannel::AskStatus::Gone: return fail(kExitNoPanel, "the panel (TavWin) ended while asked");
        }
        const suite::PanelAnswer& answer = result.answer;
        if (answer.requestId != request.requestId || answer.op != request.op ||
            answer.count != request.count)
            return fail(kExitInternal, "the panel's answer does not match the request; nothing can be told");
        bool busy = false;
        for (uint32_t i = 0; i < answer.count; ++i) busy = busy || answer.results[i].reason == RefusalReason::Busy;
        if (!busy) {
            asked.ok = true;
            asked.answer = answer;
            return asked;
        }
        clock_.Sleep(kBusyRetryMs);
    }
}

Outcome CommandRunner::Run(const CommandLine& line) {
    const Options& options = line.options;
    switch (panel_.Find()) {
        case PanelChannel::Found::Panel: break;
        case PanelChannel::Found::NotRunning:
            return Failure(options, kExitNoPanel, "the panel (TavWin) is not running");
        case PanelChannel::Found::NotThePanel:
            return Failure(options, kExitNoPanel,
                           "the panel (TavWin) is not running (a window titled \"TavWin\" belongs to another "
                           "program; it was not asked)");
    }
    if (nextId_ == 0) nextId_ = clock_.NowMs() | 1u;
    suite::PanelRequest request;
    request.deadlineTick = clock_.NowMs() + options.timeoutMs;
    request.op = suite::RequestOp::Get;

    std::vector<Change> changes = line.changes;
    bool needsState = line.command == Command::Status || line.command == Command::Get;
    for (const Change& c : changes) needsState = needsState || c.step != Step::None;
    suite::PanelAnswer answer;
    if (needsState) {
        Asked asked = Ask(request, options);
        if (!asked.ok) return asked.failure;
        answer = asked.answer;
    }
    if (line.command == Command::ProfileShow || line.command == Command::ProfileSet) return RunProfile(line, request);
    if (line.command != Command::Set) {
        Outcome outcome;
        const bool get = line.command == Command::Get;
        if (options.json)
            outcome.out = Head(true, kExitDone) +
                          (get ? ",\"name\":" + JsonString(line.name) + ",\"value\":" +
                                     StateValueJson(answer.state, line.name)
                               : ",\"state\":" + StateJson(answer.state)) +
                          "}\n";
        else
            outcome.out = get ? StateValueText(answer.state, line.name) + "\n" : StateText(answer.state);
        if (options.quiet) outcome.out.clear();
        return outcome;
    }
    for (Change& c : changes) {
        if (c.step == Step::None) continue;
        c.target = StepPercent(static_cast<int>(answer.state.brightnessPercent), c.step);
    }
    request.op = suite::RequestOp::Set;
    request.count = static_cast<uint32_t>(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) request.settings[i] = {changes[i].setting, changes[i].target};
    Asked asked = Ask(request, options);
    if (!asked.ok) return asked.failure;
    return Report(line, changes, asked.answer);
}

Outcome CommandRunner::Report(const CommandLine& line, const std::vector<Change>& changes,
                              const suite::PanelAnswer& answer) {
    Outcome outcome;
    std::string refusals;      // for the error line
    std::string results;       // JSON
    std::string firstReason;   // JSON code of the first refusal
    std::string lines;
    for (size_t i = 0; i < changes.size(); ++i) {
        const suite::SettingResult& r = answer.results[i];
        const Change& c = changes[i];
        const bool refused = r.outcome == SettingOutcome::Refused;
        const ReasonText& reason = ReasonOf(r.reason);
        if (refused) {
            const int code = LinkReason(r.reason) ? kExitNotSynchronised : kExitRefused;
            if (outcome.exitCode == kExitDone || code == kExitNotSynchronised) outcome.exitCode = code;
            refusals += (refusals.empty() ? "" : "; ") + c.name + " " + c.value + ": " + reason.text;
            if (firstReason.empty()) firstReason = reason.code;
        } else {
            lines += ShownName(c) + ": " + StateValueText(answer.state, ShownName(c)) + "\n";
        }
        results += std::string(i ? "," : "") + "{\"setting\":" + JsonString(c.name) +
                   ",\"value\":" + JsonString(c.value) + ",\"outcome\":" + JsonString(OutcomeCode(r.outcome)) +
                   ",\"reason\":" + (refused ? JsonString(reason.code) : "null") + "}";
    }
    const bool ok = outcome.exitCode == kExitDone;
    if (!ok) outcome.error = "TavCtl: refused: " + refusals;
    if (line.options.json)
        outcome.out = Head(ok, outcome.exitCode) +
                      (ok ? std::string() : ",\"error\":" + JsonString("refused: " + refusals) +
                                                ",\"reason\":" + JsonString(firstReason)) +
                      ",\"results\":[" + results + "],\"state\":" + StateJson(answer.state) + "}\n";
    else
        outcome.out = lines;
    if (line.options.quiet) outcome.out.clear();
    return outcome;
}

Outcome CommandRunner::RunProfile(const CommandLine& line, suite::PanelRequest request) {
    const bool set = line.command == Command::ProfileSet;
    request.op = set ? suite::RequestOp::ProfileSet : suite::RequestOp::ProfileGet;
    request.count = set ? static_cast<uint32_t>(line.changes.size()) : 0;
    for (size_t i = 0; set && i < line.changes.size(); ++i)
        request.settings[i] = {line.changes[i].setting, line.changes[i].target};
    Asked asked = Ask(request, line.options);
    if (!asked.ok) return asked.failure;
    const suite::PanelState& state = asked.answer.state;
    Outcome outcome;
    std::string refusals;
    for (size_t i = 0; i < request.count; ++i) {
        const suite::SettingResult& r = asked.answer.results[i];
        if (r.outcome != SettingOutcome::Refused) continue;
        outcome.exitCode = kExitRefused;
        refusals += (refusals.empty() ? "" : "; ") + line.changes[i].name + " " + line.changes[i].value + ": " +
                    ReasonOf(r.reason).text;
    }
    const bool ok = outcome.exitCode == kExitDone;
    if (!ok) outcome.error = "TavCtl: refused: " + refusals;
    if (line.options.json)
        outcome.out = Head(ok, outcome.exitCode) +
                      (ok ? std::string() : ",\"error\":" + JsonString("refused: " + refusals)) +
                      ",\"battery_profile\":" + ProfileJson(state) +
                      ",\"power_source\":" + StateValueJson(state, "power-source") +
                      ",\"applied\":" + StateValueJson(state, "battery-profile") + "}\n";
    else
        outcome.out = ProfileText(state);
    if (line.options.quiet) outcome.out.clear();
    return outcome;
}

}  // namespace ctl
