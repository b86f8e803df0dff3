// Another program's request on the panel's controls: each setting from each
// state reaches the controller, the file and the boxes exactly as the
// control's own click does; a setting already so changes nothing; each rule
// that forbids a setting refuses it untouched; nothing happens before the
// panel is ready; a request past its deadline is dropped unseen.
#include "panel/requests/PanelRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/res/PanelTimers.h"
#include "tests/unit/panel/controls/RecordingHost.h"

namespace {

using panel::Readiness;
using panel::WithSetFlag;
using suite::RefusalReason;
using suite::SettingId;
using suite::SettingOutcome;
using Log = std::vector<std::string>;

// Drives PanelRequests through the brightness, speed and radio controls on a recording host. The
// controls, the fake window and the tests share that host: its state holds the settings and its
// log lists, in order, what the controls did. A test sets the state with StartWith, sends targets
// through ApplyTargets or a whole request through Handle, and compares the outcomes with the log.
// StartWith has to come before the request, because it fills the state, initialises the controls
// and empties the log.
class FakeVisibility : public panel::PanelVisibility {
public:
    explicit FakeVisibility(panel::RecordingHost& host) : host_(host) {}
    bool shown = false;
    bool IsPanelShown() const override { return shown; }
    void SetPanelShown(bool on) override {
        shown = on;
        host_.log.push_back(on ? "window shown" : "window hidden");
    }

private:
    panel::RecordingHost& host_;
};

// Succeeds with an empty list, so the results do not depend on the network adapters of the machine
// that runs the tests.
class NoAdapters : public panel::AdapterSource {
public:
    bool ReadAdapters(std::vector<panel::AdapterAddress>& out) override {
        out.clear();
        return true;
    }
};

// The field order matters, because rows fill it by position: {6} sets only the level, and {43, 0,
// 0, 0} turns LAN off. The default level 43 counts as 50 percent.
struct Start {
    uint32_t level = 43, speed = 0, fullSpeed = 0, lan = 1, bt = 0, camera = 0, wan = 0;
    bool resetRunning = false;
};

struct PanelRequestsTest : ::testing::Test {
    panel::RecordingHost host;
    NoAdapters adapters;
    // The controls take the host and the requests take the controls, so the members must be
    // declared in this order.
    panel::BrightnessControl brightness{host};
    panel::SpeedControls speed{host};
    panel::RadioSwitches radios{host, adapters};
    FakeVisibility window{host};
    panel::PanelRequests requests{host, brightness, speed, radios, window};

    void StartWith(const Start& s) {
        // The state keeps each value with a flag added. Plain numbers go in through WithSetFlag
        // and are read back through ValueOf.
        host.state.brightnessLevel = WithSetFlag(s.level);
        host.state.speedMode = WithSetFlag(s.speed);
        host.state.fullSpeed = WithSetFlag(s.fullSpeed);
        host.state.lanPower = WithSetFlag(s.lan);
        host.state.bluetoothPower = WithSetFlag(s.bt);
        host.state.cameraPower = WithSetFlag(s.camera);
        host.state.wanPower = WithSetFlag(s.wan);
        // A timer left over from an earlier table row could pass for a WAN reset still running and
        // turn the next WAN row into a refusal.
        host.timers.clear();
        brightness.InitBrightnessSlider();
        speed.InitSpeedControls();
        radios.InitRadios();
        // A running reset is set up by its timer alone, after the controls have been initialised.
        if (s.resetRunning) host.timers[panel::kTimerWanReenable] = panel::kWanResetSettleMs;
        // Throws away what the initialisation logged, so a test sees only the effects of its own
        // request.
        host.Take();
    }

    suite::SettingResult ApplyOne(SettingId id, int32_t target, Readiness readiness = Readiness::Ready) {
        const std::vector<suite::SettingResult> results = requests.ApplyTargets({{id, target}}, readiness);
        // ASSERT_EQ returns without a value and cannot be used in a function that returns a
        // result. The check therefore only records the failure, and the next line avoids indexing
        // an empty list.
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? suite::SettingResult{} : results[0];
    }
};

struct Case {
    const char* name;
    Start start;
    SettingId setting;
    int32_t target;
    SettingOutcome outcome;
    RefusalReason reason;
    Log expected;  // what the controls did
};

TEST_F(PanelRequestsTest, EachSettingFromEachState) {
    Start powerSaving;
    powerSaving.speed = 1;
    Start lanOff;
    lanOff.lan = 0;
    Start resetting;
    resetting.resetRunning = true;
    Start allOn;
    // Full Speed is stored as 4 when on, although the target asked for is 1: the "full speed on"
    // row sends E7 with 4.
    allOn.fullSpeed = 4;
    allOn.bt = 1;
    allOn.camera = 1;
    allOn.wan = 1;
    // A setting already at its target is Already even where a rule forbids changing it: in
    // power-saving, Full Speed off at off is Already, while Full Speed on is Refused. Brightness 5
    // is already so at level 6 although that shows as 0, so the shown percent is not what gets
    // compared. Rows that are refused or already so must leave the log empty.
    const Case cases[] = {
        // Brightness: the level of the percent, sent and saved; the slider
        // rests where that level shows.
        {"brightness 100", {}, SettingId::Brightness, 100, SettingOutcome::Done, RefusalReason::None,
         {"slider-pos 1010 100", "text 1011 0%", "send E1 156 2", "save"}},
        {"brightness 50 at 43", {}, SettingId::Brightness, 50, SettingOutcome::Already, RefusalReason::None, {}},
        {"brightness 5 at level 6 (shown as 0)", {6}, SettingId::Brightness, 5, SettingOutcome::Already,
         RefusalReason::None, {}},
        {"speed power-saving", {}, SettingId::Speed, 1, SettingOutcome::Done, RefusalReason::None,
         {"select 1009 1", "text 1008 -", "show 1090 0", "send E5 1 1", "save", "aging 00E50101"}},
        {"speed auto at auto", {}, SettingId::Speed, 0, SettingOutcome::Already, RefusalReason::None, {}},
        {"full speed on", {}, SettingId::FullSpeed, 1, SettingOutcome::Done, RefusalReason::None,
         {"check 1090 1", "send E7 4 1", "save", "aging 00E70401"}},
        {"full speed off", allOn, SettingId::FullSpeed, 0, SettingOutcome::Done, RefusalReason::None,
         {"check 1090 0", "send E7 0 1", "save", "aging 00E70001"}},
        {"full speed on in power-saving", powerSaving, SettingId::FullSpeed, 1, SettingOutcome::Refused,
         RefusalReason::PowerSaving, {}},
        {"full speed off at off in power-saving", powerSaving, SettingId::FullSpeed, 0,
         SettingOutcome::Already, RefusalReason::None, {}},
        {"lan off", {}, SettingId::Lan, 0, SettingOutcome::Done, RefusalReason::None,
         {"check 1034 0", "check 1035 1", "enable 1030 0", "enable 1032 0", "enable 1033 0",
          "run devcon.exe [disable @SD\\VID_02DF&PID_9103*] 0", "text 1031 X", "text 1028 -",
          "text 1041 L*", "save"}},
        {"lan on at on", {}, SettingId::Lan, 1, SettingOutcome::Already, RefusalReason::None, {}},
        {"bluetooth on", {}, SettingId::Bluetooth, 1, SettingOutcome::Done, RefusalReason::None,
         {"check 1032 1", "check 1033 0", "send E6 1 1", "save"}},
        {"bluetooth off", allOn, SettingId::Bluetooth, 0, SettingOutcome::Done, RefusalReason::None,
         {"check 1032 0", "check 1033 1", "send E6 0 1", "save"}},
        {"bluetooth on with LAN off", lanOff, SettingId::Bluetooth, 1, SettingOutcome::Refused,
         RefusalReason::LanOff, {}},
        {"bluetooth off at off with LAN off", lanOff, SettingId::Bluetooth, 0, SettingOutcome::Already,
         RefusalReason::None, {}},
        {"camera on", {}, SettingId::Camera, 1, SettingOutcome::Done, RefusalReason::None,
         {"check 1036 1", "check 1037 0", "enable 1025 1", "send E8 1 1", "save"}},
        {"camera on at on", allOn, SettingId::Camera, 1, SettingOutcome::Already, RefusalReason::None, {}},
        {"wan on", {}, SettingId::Wan, 1, SettingOutcome::Done, RefusalReason::None,
         {"check 1013 1", "check 1014 0", "send E4 1 2", "save"}},
        {"wan off at off", {}, SettingId::Wan, 0, SettingOutcome::Already, RefusalReason::None, {}},
        {"wan on during a reset", resetting, SettingId::Wan, 1, SettingOutcome::Refused,
         RefusalReason::WanResetRunning, {}},
        {"wan reset", allOn, SettingId::WanReset, 1, SettingOutcome::Done, RefusalReason::None,
         {"enable 1015 0", "enable 1013 0", "enable 1014 0", "send E4 0 2", "check 1013 0", "check 1014 1",
          "save", "start-timer 114 2000"}},
        {"wan reset during a reset", resetting, SettingId::WanReset, 1, SettingOutcome::Refused,
         RefusalReason::WanResetRunning, {}},
        {"window shown", {}, SettingId::Window, 1, SettingOutcome::Done, RefusalReason::None, {"window shown"}},
        {"window hidden at hidden", {}, SettingId::Window, 0, SettingOutcome::Already, RefusalReason::None, {}},
    };
    for (const Case& c : cases) {
        StartWith(c.start);
        // The window is not part of the host's state, so StartWith does not reset it. Without this
        // line the "window hidden at hidden" row would start with the window left open by the row
        // before it.
        window.shown = false;
        const suite::SettingResult result = ApplyOne(c.setting, c.target);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.reason, c.reason) << c.name;
        // Taking the log also empties it, so the repeated request below starts from a clean one.
        EXPECT_EQ(host.Take(), c.expected) << c.name;
        // Asked again, it is so already (an action runs once per request).
        if (c.outcome == SettingOutcome::Done && c.setting != SettingId::WanReset) {
            // Runs on the state the first call left behind, so a control that acted without
            // updating the state would answer Done a second time.
            EXPECT_EQ(ApplyOne(c.setting, c.target).outcome, SettingOutcome::Already) << c.name;
            EXPECT_EQ(host.Take(), Log{}) << c.name << " again";
        }
    }
}

TEST_F(PanelRequestsTest, NothingHappensBeforeThePanelIsReady) {
    // From this start each of the three targets would be Done if the panel were ready, as the
    // table above shows, so only the readiness can cause the refusals. The window is refused as
    // well.
    for (Readiness readiness : {Readiness::Starting, Readiness::NotSynchronised}) {
        StartWith({});
        const auto results = requests.ApplyTargets(
            {{SettingId::Brightness, 100}, {SettingId::Lan, 0}, {SettingId::Window, 1}}, readiness);
        ASSERT_EQ(results.size(), 3u);
        for (const auto& r : results) {
            EXPECT_EQ(r.outcome, SettingOutcome::Refused);
            EXPECT_EQ(r.reason, readiness == Readiness::Starting ? RefusalReason::Starting
                                                                 : RefusalReason::NotSynchronised);
        }
        EXPECT_EQ(host.Take(), Log{});
    }
}

TEST_F(PanelRequestsTest, SettingsAreCarriedOutInTheirOrder) {
    // By position this is level 43, speed 0, Full Speed 0 and LAN off; the rest keep their
    // defaults.
    StartWith(Start{43, 0, 0, 0});
    // Bluetooth first is refused (LAN off); after the LAN it is done.
    const auto results = requests.ApplyTargets(
        {{SettingId::Bluetooth, 1}, {SettingId::Lan, 1}, {SettingId::Bluetooth, 1}}, Readiness::Ready);
    // A setting named twice gets two results, one for each entry, in the order of the request.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].reason, RefusalReason::LanOff);
    EXPECT_EQ(results[1].outcome, SettingOutcome::Done);
    EXPECT_EQ(results[2].outcome, SettingOutcome::Done);
    EXPECT_EQ(panel::ValueOf(host.state.bluetoothPower), 1u);
}

TEST_F(PanelRequestsTest, TargetsOutsideTheListAreRefusedUntouched) {
    StartWith({});
    const auto results = requests.ApplyTargets(
        {{SettingId::Brightness, 101}, {SettingId::Lan, 2}, {static_cast<SettingId>(99), 1}}, Readiness::Ready);
    // One percent above the range, a switch value that is neither 0 nor 1, and a number cast to a
    // setting that is not in the list.
    for (const auto& r : results) EXPECT_EQ(r.outcome, SettingOutcome::Refused);
    EXPECT_EQ(host.Take(), Log{});
}

// A request with a single setting. The count has to match the entries filled in, and the id 7 is
// the one the answer must carry back.
suite::PanelRequest SetRequest(uint32_t deadline, SettingId id, int32_t target) {
    suite::PanelRequest request;
    request.requestId = 7;
    request.deadlineTick = deadline;
    request.op = suite::RequestOp::Set;
    request.count = 1;
    request.settings[0] = {id, target};
    return request;
}

TEST_F(PanelRequestsTest, RequestPastItsDeadlineIsDroppedUnseen) {
    StartWith({});
    // Deadlines across the tick count's wrap too.
    const struct {
        // A deadline equal to now is still in time. Across the wrap, from 0xFFFFFFF0 to 5 is 21
        // ticks ahead, so that request is handled, and the reverse is 21 ticks past. A plain
        // comparison of the two numbers would get both of these rows wrong.
        uint32_t now, deadline;
        bool handled;
    } cases[] = {
        {1000, 1000, true}, {999, 1000, true}, {1001, 1000, false},
        {0xFFFFFFF0u, 5, true}, {5, 0xFFFFFFF0u, false},
    };
    for (const auto& c : cases) {
        // A handled row leaves the camera on, so each row needs a fresh state for the check of an
        // untouched camera to mean anything.
        StartWith({});
        const auto answer = requests.Handle(SetRequest(c.deadline, SettingId::Camera, 1), c.now, Readiness::Ready);
        // A late request gets no answer at all, unlike a refused one, whose answer carries a
        // reason.
        EXPECT_EQ(answer.has_value(), c.handled) << c.now << " " << c.deadline;
        EXPECT_EQ(panel::ValueOf(host.state.cameraPower), c.handled ? 1u : 0u);
    }
}

TEST_F(PanelRequestsTest, AnswerCarriesTheResultsAndTheStateProduced) {
    StartWith({});
    const auto answer = requests.Handle(SetRequest(100, SettingId::Brightness, 70), 50, Readiness::Ready);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->requestId, 7u);
    EXPECT_EQ(answer->count, 1u);
    EXPECT_EQ(answer->results[0].outcome, SettingOutcome::Done);
    // The state in the answer is taken after the change: the level began at 43, and 70 percent
    // gives 79.
    EXPECT_EQ(answer->state.brightnessPercent, 70u);
    EXPECT_EQ(answer->state.brightnessLevel, 79u);
    EXPECT_TRUE(answer->state.lan);
    EXPECT_TRUE(answer->state.linkSynchronised);
    EXPECT_FALSE(answer->state.starting);

    // Left at its default operation and with no settings, so it only asks for the state.
    suite::PanelRequest get;
    get.deadlineTick = 100;
    const auto state = requests.Handle(get, 50, Readiness::Starting);
    ASSERT_TRUE(state);
    // Answered even while the panel is starting: readiness holds back changes, not the reading of
    // the state.
    EXPECT_EQ(state->count, 0u);
    EXPECT_TRUE(state->state.starting);
    // The host is the same as in the first answer, so these two flags follow the readiness passed
    // in.
    EXPECT_FALSE(state->state.linkSynchronised);
}

// A request that arrives while the panel is inside another (waiting on a
// window the controls notify) is refused untouched, to be asked again.
class ReentrantVisibility : public panel::PanelVisibility {
public:
    // A pointer set afterwards, because the window has to exist before the PanelRequests that is
    // built on it.
    panel::PanelRequests* requests = nullptr;
    std::optional<suite::PanelAnswer> inner;
    // Stays false, so showing the window is never already so and the outer request does reach
    // SetPanelShown.
    bool IsPanelShown() const override { return false; }
    void SetPanelShown(bool) override {
        // Runs while the outer Handle is still on the stack. The request is in time and the panel
        // is ready, so nothing but the nesting can refuse it.
        inner = requests->Handle(SetRequest(100, SettingId::Camera, 1), 50, Readiness::Ready);
    }
};

TEST_F(PanelRequestsTest, RequestInsideAnotherIsRefusedAsBusy) {
    ReentrantVisibility reentrant;
    // A second PanelRequests on the fixture's host and controls, differing only in the window it
    // drives.
    panel::PanelRequests nested{host, brightness, speed, radios, reentrant};
    reentrant.requests = &nested;
    StartWith({});
    const auto outer = nested.Handle(SetRequest(100, SettingId::Window, 1), 50, Readiness::Ready);
    ASSERT_TRUE(outer && reentrant.inner);
    // The refusal of the inner request does not disturb the outer one, which still ends as Done.
    EXPECT_EQ(outer->results[0].outcome, SettingOutcome::Done);
    EXPECT_EQ(reentrant.inner->results[0].reason, RefusalReason::Busy);
    // The refused inner request left the camera as it was, off.
    EXPECT_EQ(panel::ValueOf(host.state.cameraPower), 0u);
}

}  // namespace
