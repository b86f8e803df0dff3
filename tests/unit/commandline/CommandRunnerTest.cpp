// TavCtl against a fake panel: what it asks, what it prints (lines and
// JSON) and its exit code for each answer the panel can give, and for a
// panel that is missing, foreign, hung, busy or out of reach.
#include "commandline/CommandRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/JsonReader.h"

namespace {

using suite::RefusalReason;
using suite::SettingId;
using suite::SettingOutcome;
using Status = ctl::PanelChannel::AskStatus;

class FakeClock : public ctl::Clock {
public:
    unsigned now = 1000;
    unsigned NowMs() override { return now; }
    void Sleep(unsigned ms) override { now += ms; }
};

// A panel with a state; a set changes it unless a refusal is given for the
// setting. Every request goes through the records' bytes.
class FakePanel : public ctl::PanelChannel {
public:
    explicit FakePanel(FakeClock& clock) : clock_(clock) {
        state.brightnessPercent = 50;
        state.brightnessLevel = 43;
        state.lan = true;
        state.linkSynchronised = true;
        state.version = {1, 4, 2, 0};
    }
    Found found = Found::Panel;
    Status status = Status::Answered;
    suite::PanelState state;
    std::function<RefusalReason(SettingId)> refuse = [](SettingId) { return RefusalReason::None; };
    int busyAnswers = 0;  // so many answers say Busy first
    std::vector<suite::PanelRequest> asked;
    unsigned lastWait = 0;

    Found Find() override { return found; }
    AskResult Ask(const suite::PanelRequest& request, unsigned waitMs) override {
        lastWait = waitMs;
        const suite::RequestBytes bytes = suite::EncodeRequest(request);
        suite::PanelRequest seen;
        EXPECT_EQ(suite::DecodeRequest(bytes.data(), bytes.size(), seen), suite::DecodeError::None);
        asked.push_back(seen);
        AskResult result;
        result.status = status;
        if (status != Status::Answered) {
            clock_.now += waitMs;
            return result;
        }
        suite::PanelAnswer& a = result.answer;
        a.requestId = seen.requestId;
        a.op = seen.op;
        a.count = seen.count;
        const bool busy = busyAnswers > 0;
        if (busy && seen.count) --busyAnswers;
        for (uint32_t i = 0; i < seen.count; ++i) {
            const suite::SettingTarget& t = seen.settings[i];
            RefusalReason reason = busy ? RefusalReason::Busy : refuse(t.setting);
            if (seen.op == suite::RequestOp::ProfileSet) {
                int32_t& entry = state.batteryProfile[static_cast<size_t>(t.setting) - 1];
                const bool same = entry == t.target;
                if (reason == RefusalReason::None) entry = t.target;
                a.results[i] = {t.setting,
                                reason != RefusalReason::None ? SettingOutcome::Refused
                                : same                        ? SettingOutcome::Already
                                                              : SettingOutcome::Done,
                                reason};
                continue;
            }
            if (reason != RefusalReason::None) {
                a.results[i] = {t.setting, SettingOutcome::Refused, reason};
                continue;
            }
            const bool already = Apply(t);
            a.results[i] = {t.setting, already ? SettingOutcome::Already : SettingOutcome::Done, RefusalReason::None};
        }
        a.state = state;
        return result;
    }

private:
    bool Apply(const suite::SettingTarget& t) {
        const bool on = t.target != 0;
        bool* flag = nullptr;
        switch (t.setting) {
            case SettingId::Brightness: {
                const bool same = state.brightnessPercent == static_cast<uint32_t>(t.target);
                state.brightnessPercent = static_cast<uint32_t>(t.target);
                return same;
            }
            case SettingId::Speed: {
                const bool same = state.speed == static_cast<uint32_t>(t.target);
                state.speed = static_cast<uint32_t>(t.target);
                return same;
            }
            case SettingId::WanReset: state.wanResetRunning = true; return false;
            case SettingId::FullSpeed: flag = &state.fullSpeed; break;
            case SettingId::Lan: flag = &state.lan; break;
            case SettingId::Bluetooth: flag = &state.bluetooth; break;
            case SettingId::Camera: flag = &state.camera; break;
            case SettingId::Wan: flag = &state.wan; break;
            case SettingId::Window: flag = &state.windowShown; break;
        }
        const bool same = *flag == on;
        *flag = on;
        return same;
    }
    FakeClock& clock_;
};

class CommandRunnerTest : public ::testing::Test {
protected:
    ctl::Outcome Run(const std::vector<std::string>& words) {
        const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine(words);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        return ctl::CommandRunner(panel, clock).Run(parsed.line);
    }
    static tavtest::JsonValue Json(const std::string& text) {
        const auto json = tavtest::JsonReader::Parse(text);
        EXPECT_TRUE(json) << text;
        return json ? *json : tavtest::JsonValue{};
    }
    FakeClock clock;
    FakePanel panel{clock};
};

TEST_F(CommandRunnerTest, StatusPrintsEveryValue) {
    const ctl::Outcome outcome = Run({"status"});
    EXPECT_EQ(outcome.exitCode, ctl::kExitDone);
    EXPECT_EQ(outcome.out,
              "link: synchronised\nbrightness: 50\nbrightness-level: 43\nspeed: auto\nfull-speed: off\n"
              "lan: on\nbluetooth: off\ncamera: off\nwan: off\nwan-reset: idle\nwindow: hidden\n"
              "version: 1.4.2.0\npower-source: unknown\nbattery-profile: not-applied\n");
    EXPECT_EQ(outcome.error, "");
    ASSERT_EQ(panel.asked.size(), 1u);
    EXPECT_EQ(panel.asked[0].op, suite::RequestOp::Get);
    EXPECT_EQ(panel.asked[0].deadlineTick, 1000u + 5000u);
}

TEST_F(CommandRunnerTest, StatusJsonHasStableKeysAndBooleans) {
    const tavtest::JsonValue json = Json(Run({"status", "--json"}).out);
    EXPECT_TRUE(json.Member("ok")->boolean);
    EXPECT_EQ(json.Member("exit_code")->number, 0);
    const tavtest::JsonValue* state = json.Member("state");
    ASSERT_TRUE(state);
    std::vector<std::string> keys;
    for (const auto& m : state->members) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"link", "brightness", "brightness_level", "speed", "full_speed", "lan",
                                              "bluetooth", "camera", "wan", "wan_reset", "window", "version",
                                              "power_source", "battery_profile"}));
    EXPECT_EQ(state->Member("lan")->kind, tavtest::JsonValue::Kind::Bool);
    EXPECT_TRUE(state->Member("lan")->boolean);
    EXPECT_EQ(state->Member("brightness")->number, 50);
    EXPECT_EQ(state->Member("speed")->text, "auto");
    EXPECT_EQ(state->Member("link")->text, "synchronised");
}

TEST_F(CommandRunnerTest, GetPrintsOneValue) {
    EXPECT_EQ(Run({"get", "lan"}).out, "on\n");
    EXPECT_EQ(Run({"get", "brightness-level"}).out, "43\n");
    const tavtest::JsonValue json = Json(Run({"get", "window", "--json"}).out);
    EXPECT_EQ(json.Member("name")->text, "window");
    EXPECT_EQ(json.Member("value")->text, "hidden");
}

TEST_F(CommandRunnerTest, SetAsksOnceAndPrintsTheStateProduced) {
    const ctl::Outcome outcome = Run({"set", "camera", "on", "wan", "reset", "lan", "on"});
    EXPECT_EQ(outcome.exitCode, ctl::kExitDone);
    EXPECT_EQ(outcome.out, "camera: on\nwan-reset: running\nlan: on\n");
    ASSERT_EQ(panel.asked.size(), 1u);
    EXPECT_EQ(panel.asked[0].op, suite::RequestOp::Set);
    EXPECT_EQ(panel.asked[0].count, 3u);
    // The wait lasts past the deadline, so that an answer given at the
    // deadline is heard.
    EXPECT_EQ(panel.lastWait, 5000u + ctl::CommandRunner::kAnswerGraceMs);
}

TEST_F(CommandRunnerTest, BrightnessStepReadsThePanelFirst) {
    panel.state.brightnessPercent = 44;
    EXPECT_EQ(Run({"brightness", "up"}).out, "brightness: 50\n");
    ASSERT_EQ(panel.asked.size(), 2u);
    EXPECT_EQ(panel.asked[0].op, suite::RequestOp::Get);
    EXPECT_EQ(panel.asked[1].settings[0].target, 50);
    EXPECT_EQ(panel.asked[0].deadlineTick, panel.asked[1].deadlineTick) << "one time limit for the command";
}

TEST_F(CommandRunnerTest, RefusalsAndTheirExitCodes) {
    const struct {
        RefusalReason reason;
        int exitCode;
        const char* error;
        const char* code;
    } cases[] = {
        {RefusalReason::LanOff, ctl::kExitRefused, "TavCtl: refused: bluetooth on: the wireless LAN is off", "lan_off"},
        {RefusalReason::PowerSaving, ctl::kExitRefused,
         "TavCtl: refused: bluetooth on: the speed mode is power-saving", "power_saving"},
        {RefusalReason::WanResetRunning, ctl::kExitRefused, "TavCtl: refused: bluetooth on: a WAN reset is running",
         "wan_reset_running"},
        {RefusalReason::NotSynchronised, ctl::kExitNotSynchronised,
         "TavCtl: refused: bluetooth on: the panel's controller link is not synchronised", "link_not_synchronised"},
        {RefusalReason::Starting, ctl::kExitNotSynchronised,
         "TavCtl: refused: bluetooth on: the panel is still starting", "panel_starting"},
    };
    for (const auto& c : cases) {
        panel.refuse = [&](SettingId id) { return id == SettingId::Bluetooth ? c.reason : RefusalReason::None; };
        const ctl::Outcome outcome = Run({"bluetooth", "on"});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.code;
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.out, "");
        const tavtest::JsonValue json = Json(Run({"bluetooth", "on", "--json"}).out);
        EXPECT_FALSE(json.Member("ok")->boolean);
        EXPECT_EQ(json.Member("exit_code")->number, c.exitCode);
        EXPECT_EQ(json.Member("reason")->text, c.code);
        EXPECT_EQ(json.Member("results")->items[0].Member("outcome")->text, "refused");
    }
}

TEST_F(CommandRunnerTest, SetJsonNamesEachOutcome) {
    panel.state.camera = true;
    const tavtest::JsonValue json = Json(Run({"set", "camera", "on", "wan", "on", "--json"}).out);
    EXPECT_TRUE(json.Member("ok")->boolean);
    const auto& results = json.Member("results")->items;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Member("setting")->text, "camera");
    EXPECT_EQ(results[0].Member("outcome")->text, "already");
    EXPECT_EQ(results[0].Member("reason")->kind, tavtest::JsonValue::Kind::Null);
    EXPECT_EQ(results[1].Member("outcome")->text, "done");
    EXPECT_TRUE(json.Member("state")->Member("wan")->boolean);
}

TEST_F(CommandRunnerTest, FailuresOfTheWayToThePanel) {
    const struct {
        ctl::PanelChannel::Found found;
        Status status;
        int exitCode;
        const char* error;
    } cases[] = {
        {ctl::PanelChannel::Found::NotRunning, Status::Answered, ctl::kExitNoPanel,
         "TavCtl: the panel (TavWin) is not running"},
        {ctl::PanelChannel::Found::NotThePanel, Status::Answered, ctl::kExitNoPanel,
         "TavCtl: the panel (TavWin) is not running (a window titled \"TavWin\" belongs to another program; it "
         "was not asked)"},
        {ctl::PanelChannel::Found::Panel, Status::NoAnswer, ctl::kExitNoAnswer,
         "TavCtl: the panel did not answer within 5000 ms; nothing was changed"},
        {ctl::PanelChannel::Found::Panel, Status::Dropped, ctl::kExitNoAnswer,
         "TavCtl: the panel did not answer within 5000 ms; nothing was changed"},
        {ctl::PanelChannel::Found::Panel, Status::AccessDenied, ctl::kExitAccessDenied,
         "TavCtl: access to the panel's window was refused (the panel runs with higher rights than TavCtl); "
         "nothing was changed"},
        {ctl::PanelChannel::Found::Panel, Status::Unreadable, ctl::kExitInternal,
         "TavCtl: the panel's request interface is of another version (or its answer could not be read); nothing "
         "was changed"},
        {ctl::PanelChannel::Found::Panel, Status::Gone, ctl::kExitNoPanel, "TavCtl: the panel (TavWin) ended while asked"},
    };
    for (const auto& c : cases) {
        panel.found = c.found;
        panel.status = c.status;
        panel.asked.clear();
        const ctl::Outcome outcome = Run({"lan", "off"});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.error;
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.out, "");
        if (c.found != ctl::PanelChannel::Found::Panel) {
            EXPECT_TRUE(panel.asked.empty()) << "a foreign window is not asked";
        }
        const tavtest::JsonValue json = Json(Run({"lan", "off", "--json"}).out);
        EXPECT_FALSE(json.Member("ok")->boolean);
        EXPECT_EQ(json.Member("exit_code")->number, c.exitCode);
        EXPECT_EQ("TavCtl: " + json.Member("error")->text, c.error);
    }
}

TEST_F(CommandRunnerTest, ABusyPanelIsAskedAgainWithinTheTimeLimit) {
    panel.busyAnswers = 3;
    EXPECT_EQ(Run({"camera", "on"}).exitCode, ctl::kExitDone);
    EXPECT_EQ(panel.asked.size(), 4u);
    panel.busyAnswers = 1000000;
    panel.asked.clear();
    const ctl::Outcome outcome = Run({"camera", "off", "--timeout", "100"});
    EXPECT_EQ(outcome.exitCode, ctl::kExitNoAnswer);
    EXPECT_LE(panel.asked.size(), 100u / ctl::CommandRunner::kBusyRetryMs + 1);
}

TEST_F(CommandRunnerTest, QuietPrintsNothingButErrors) {
    EXPECT_EQ(Run({"status", "--quiet"}).out, "");
    panel.refuse = [](SettingId) { return RefusalReason::LanOff; };
    const ctl::Outcome outcome = Run({"bluetooth", "on", "-q", "--json"});
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exitCode, ctl::kExitRefused);
    EXPECT_NE(outcome.error, "");
}

TEST(CommandRunnerDescribe, HelpVersionAndListNeedNoPanel) {
    const auto describe = [](const std::vector<std::string>& words) {
        return ctl::CommandRunner::Describe(ctl::ParseCommandLine(words).line, "1.4.2.0");
    };
    EXPECT_EQ(describe({"-v"}).out, "TavCtl 1.4.2.0\n");
    EXPECT_NE(describe({"help"}).out.find("Exit codes:"), std::string::npos);
    const std::string list = describe({"list"}).out;
    EXPECT_NE(list.find("wan         on, off, reset"), std::string::npos) << list;
    const auto json = tavtest::JsonReader::Parse(describe({"list", "--json"}).out);
    ASSERT_TRUE(json);
    const auto& settings = json->Member("settings")->items;
    ASSERT_EQ(settings.size(), ctl::kSettingCount);
    EXPECT_EQ(settings[6].Member("values")->items.size(), 3u);
    EXPECT_TRUE(tavtest::JsonReader::Parse(describe({"help", "--json"}).out));
    // A usage error in JSON too, with its one line for the error output.
    const ctl::Outcome usage = ctl::CommandRunner::Failure(ctl::ParseCommandLine({"--json", "x"}).line.options,
                                                           ctl::kExitUsage, "unknown command \"x\"");
    EXPECT_EQ(usage.error, "TavCtl: unknown command \"x\"");
    ASSERT_TRUE(tavtest::JsonReader::Parse(usage.out));
}

// The battery profile: one request that changes the entries (or only reads
// them), then the profile, the power source and whether it is in force.
TEST_F(CommandRunnerTest, BatteryProfileIsReadAndChangedThroughItsRequests) {
    panel.state.powerSource = suite::kPowerSourceBattery;
    panel.state.profileApplied = true;
    ctl::Outcome outcome = Run({"profile", "battery", "set", "wan", "off", "brightness", "40"});
    EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
    ASSERT_EQ(panel.asked.size(), 1u);
    EXPECT_EQ(panel.asked[0].op, suite::RequestOp::ProfileSet);
    ASSERT_EQ(panel.asked[0].count, 2u);
    EXPECT_EQ(panel.asked[0].settings[0].setting, SettingId::Wan);
    EXPECT_EQ(panel.asked[0].settings[0].target, 0);
    EXPECT_EQ(outcome.out,
              "brightness: 40\nspeed: leave\nfull-speed: leave\nlan: leave\nbluetooth: leave\ncamera: leave\n"
              "wan: off\npower-source: battery\nbattery-profile: applied\n");

    const tavtest::JsonValue json = Json(Run({"profile", "battery", "show", "--json"}).out);
    EXPECT_EQ(panel.asked.back().op, suite::RequestOp::ProfileGet);
    EXPECT_EQ(panel.asked.back().count, 0u);
    const tavtest::JsonValue* profile = json.Member("battery_profile");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Member("brightness")->number, 40);
    EXPECT_EQ(profile->Member("speed")->text, "leave");
    EXPECT_EQ(profile->Member("wan")->kind, tavtest::JsonValue::Kind::Bool);
    EXPECT_FALSE(profile->Member("wan")->boolean);
    EXPECT_EQ(json.Member("power_source")->text, "battery");
    EXPECT_TRUE(json.Member("applied")->boolean);

    Run({"profile", "battery", "clear"});
    EXPECT_EQ(panel.asked.back().count, 7u);
    for (int32_t target : panel.state.batteryProfile) EXPECT_EQ(target, suite::kProfileLeave);

    // A profile the panel could not save: refused, exit 3, the reason told.
    panel.refuse = [](SettingId) { return RefusalReason::NotSaved; };
    outcome = Run({"profile", "battery", "set", "camera", "off"});
    EXPECT_EQ(outcome.exitCode, ctl::kExitRefused);
    EXPECT_EQ(outcome.error, "TavCtl: refused: camera off: the battery profile could not be saved");
}

}  // namespace
