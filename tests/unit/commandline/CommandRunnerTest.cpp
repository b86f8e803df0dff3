#include "commandline/CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeRemotePanel.h"
#include "tests/support/JsonReader.h"

namespace {

using ctl::Verb;
using ctltest::FakeClock;
using ctltest::FakeRemotePanel;
using Actions = std::vector<std::string>;

std::string Id(int id) { return std::to_string(id); }

class CommandRunnerTest : public ::testing::Test {
protected:
    ctl::Outcome Run(Verb verb, int value = 0, bool json = false) {
        ctl::Request request;
        request.verb = verb;
        request.value = value;
        request.json = json;
        const unsigned start = clock.NowMs();
        const ctl::Outcome outcome = ctl::CommandRunner(panel, clock).Run(request);
        elapsed = clock.NowMs() - start;
        return outcome;
    }
    FakeClock clock;
    FakeRemotePanel panel{clock};
    unsigned elapsed = 0;
};

TEST_F(CommandRunnerTest, NoPanelEndsAtOnce) {
    panel.running = false;
    const ctl::Outcome outcome = Run(Verb::Wan, 1);
    EXPECT_EQ(outcome.exitCode, ctl::kExitNoPanel);
    EXPECT_EQ(outcome.error, "TavCtl: the panel (TavWin) is not running");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(panel.requests, 0);
    EXPECT_EQ(elapsed, 0u);
}

TEST_F(CommandRunnerTest, AWindowWithoutThePanelsControlsIsNotAskedAnything) {
    panel.missing.insert(IDC_WAN_OFF);
    const ctl::Outcome outcome = Run(Verb::Wan, 0);
    EXPECT_EQ(outcome.exitCode, ctl::kExitNoAnswer);
    EXPECT_NE(outcome.error.find("no control 1014"), std::string::npos) << outcome.error;
    EXPECT_EQ(panel.requests, 0);
    EXPECT_TRUE(panel.actions.empty());
}

// Each switch acts through its own box, once the panel shows the change;
// a switch already so is left alone.
TEST_F(CommandRunnerTest, SwitchesClickTheirBoxUnlessAlreadySo) {
    const struct {
        Verb verb;
        int on;
        Actions actions;
        const char* out;
    } cases[] = {
        {Verb::Wan, 1, {"click " + Id(IDC_WAN_ON)}, "wan: on\n"},
        {Verb::Wan, 1, {}, "wan: on\n"},
        {Verb::Wan, 0, {"click " + Id(IDC_WAN_OFF)}, "wan: off\n"},
        {Verb::Lan, 1, {}, "lan: on\n"},
        {Verb::Lan, 0, {"click " + Id(IDC_LAN_OFF)}, "lan: off\n"},
        {Verb::Lan, 1, {"click " + Id(IDC_LAN_ON)}, "lan: on\n"},
        {Verb::Bluetooth, 0, {}, "bluetooth: off\n"},
        {Verb::Bluetooth, 1, {"click " + Id(IDC_BT_ON)}, "bluetooth: on\n"},
        {Verb::Camera, 1, {"click " + Id(IDC_CAMERA_ON)}, "camera: on\n"},
        {Verb::Camera, 0, {"click " + Id(IDC_CAMERA_OFF)}, "camera: off\n"},
        {Verb::FullSpeed, 1, {}, "full-speed: on\n"},
        {Verb::FullSpeed, 0, {"click " + Id(IDC_FULL_SPEED)}, "full-speed: off\n"},
        {Verb::FullSpeed, 1, {"click " + Id(IDC_FULL_SPEED)}, "full-speed: on\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        panel.actions.clear();
        const ctl::Outcome outcome = Run(c.verb, c.on);
        EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(panel.actions, c.actions);
        EXPECT_LT(elapsed, 100u);
    }
}

// A greyed control is not used; TavCtl waits for it as long as for any
// change, then says why it could not.
TEST_F(CommandRunnerTest, AGreyedOrHiddenControlIsNotUsedAndEndsAfterTheTimeLimit) {
    const struct {
        Verb verb;
        int value;
        std::vector<int> greyed;
        std::vector<int> hidden;
        const char* why;
    } cases[] = {
        {Verb::Bluetooth, 1, {IDC_BT_ON, IDC_BT_OFF}, {}, "as it is while LAN is off"},
        {Verb::Wan, 1, {IDC_WAN_ON, IDC_WAN_OFF, IDC_WAN_RESET}, {}, "while a WAN reset runs"},
        {Verb::WanReset, 0, {IDC_WAN_ON, IDC_WAN_OFF, IDC_WAN_RESET}, {}, "\"Reset\" button is greyed"},
        {Verb::FullSpeed, 0, {}, {IDC_FULL_SPEED}, "hidden in the panel"},
        {Verb::FullSpeed, 0, {IDC_FULL_SPEED}, {}, "\"Full Speed\" is greyed"},
        {Verb::Speed, 1, {IDC_SPEED_MODE}, {}, "speed list is greyed"},
        {Verb::Brightness, 20, {IDC_BRIGHTNESS}, {}, "slider is greyed"},
        {Verb::Camera, 1, {IDC_CAMERA_ON}, {}, "camera switch is greyed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        panel.disabled = std::set<int>(c.greyed.begin(), c.greyed.end());
        panel.hidden = std::set<int>(c.hidden.begin(), c.hidden.end());
        panel.actions.clear();
        const ctl::Outcome outcome = Run(c.verb, c.value);
        EXPECT_EQ(outcome.exitCode, ctl::kExitNotShown);
        EXPECT_NE(outcome.error.find("did not show"), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find(c.why), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(panel.actions.empty());
        EXPECT_GE(elapsed, ctl::CommandRunner::kChangeTimeLimitMs);
        EXPECT_LT(elapsed, ctl::CommandRunner::kChangeTimeLimitMs + 200);
    }
}

TEST_F(CommandRunnerTest, AControlGreyedForAMomentIsUsedOnceItIsBack) {
    panel.disabled = {IDC_WAN_ON, IDC_WAN_OFF, IDC_WAN_RESET};
    clock.At(1500, [&] { panel.disabled.clear(); });
    const ctl::Outcome outcome = Run(Verb::Wan, 1);
    EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
    EXPECT_EQ(outcome.out, "wan: on\n");
    EXPECT_EQ(panel.actions, Actions{"click " + Id(IDC_WAN_ON)});
    EXPECT_GE(elapsed, 1500u);
}

// The panel takes the click but shows no change (the hardware refused).
TEST_F(CommandRunnerTest, AChangeThePanelDoesNotShowEndsAfterTheTimeLimitWithWhatItShows) {
    panel.refuses = true;
    const struct {
        Verb verb;
        int value;
        const char* error;
    } cases[] = {
        {Verb::Wan, 1, "the change \"wan on\" within 5 s; it shows \"wan: off\""},
        // The thumb moved, the panel did not apply it.
        {Verb::Brightness, 80, "the change \"brightness 80\" within 5 s; it shows \"brightness: 102 (80%)\""},
        // The list shows the choice, "Full Speed" stayed.
        {Verb::Speed, 1, "the change \"speed power-saving\" within 5 s; it shows \"speed: power-saving\""},
        {Verb::Show, 0, "the change \"show\" within 5 s; it shows \"panel: hidden\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        panel.actions.clear();
        const ctl::Outcome outcome = Run(c.verb, c.value);
        EXPECT_EQ(outcome.exitCode, ctl::kExitNotShown);
        EXPECT_EQ(outcome.error, std::string("TavCtl: the panel did not show ") + c.error);
        EXPECT_EQ(panel.actions.size(), c.verb == Verb::Show ? 2u : 1u) << "acted once, then only looked";
        EXPECT_GE(elapsed, ctl::CommandRunner::kChangeTimeLimitMs);
        EXPECT_LT(elapsed, ctl::CommandRunner::kChangeTimeLimitMs + 200);
    }
}

// Whenever the panel stops answering, TavCtl stops asking: no request after
// the first one that went unanswered, and nothing waits for the time limit.
TEST_F(CommandRunnerTest, APanelThatStopsAnsweringEndsTheRunAtThatRequest) {
    const struct {
        Verb verb;
        int value;
    } commands[] = {{Verb::Status, 0},     {Verb::Wan, 1},          {Verb::Brightness, 80}, {Verb::BrightnessUp, 0},
                    {Verb::Speed, 1},      {Verb::FullSpeed, 0},    {Verb::WanReset, 0},    {Verb::Show, 0}};
    for (const auto& c : commands) {
        // How many requests the whole command takes when the panel answers.
        FakeClock countingClock;
        FakeRemotePanel counting(countingClock);
        ctl::Request request;
        request.verb = c.verb;
        request.value = c.value;
        ASSERT_EQ(ctl::CommandRunner(counting, countingClock).Run(request).exitCode, ctl::kExitDone);
        for (int answers = 0; answers < counting.requests; ++answers) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.verb)) + " after " + std::to_string(answers));
            FakeClock hangingClock;
            FakeRemotePanel hanging(hangingClock);
            hanging.answersLeft = answers;
            const ctl::Outcome outcome = ctl::CommandRunner(hanging, hangingClock).Run(request);
            EXPECT_EQ(outcome.exitCode, ctl::kExitNoAnswer);
            EXPECT_NE(outcome.error.find("did not answer"), std::string::npos) << outcome.error;
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(hanging.unanswered, 1);
            EXPECT_LT(hangingClock.slept, ctl::CommandRunner::kChangeTimeLimitMs);
        }
    }
}

// A panel held up by a message box of its own is not called hung: the
// error names the box and its text, printable and on one line.
TEST_F(CommandRunnerTest, APanelHeldUpByItsMessageBoxSaysSo) {
    panel.answersLeft = 2;  // the camera's two boxes are read, then the click goes unanswered
    panel.dialogText = std::string("Error :: Can not save data (3)\r\n") + std::string(300, 'x');
    const ctl::Outcome outcome = Run(Verb::Camera, 1);
    EXPECT_EQ(panel.actions, Actions{"click " + Id(IDC_CAMERA_ON)});
    EXPECT_EQ(outcome.exitCode, ctl::kExitNoAnswer);
    EXPECT_EQ(outcome.error.rfind("TavCtl: the panel (TavWin) did not answer within its time limit: it shows a "
                                  "dialog box saying \"Error :: Can not save data (3) xxx",
                                  0),
              0u)
        << outcome.error;
    EXPECT_NE(outcome.error.find("x\"; close it in the panel"), std::string::npos) << outcome.error;
    EXPECT_LT(outcome.error.size(), 250u);
    EXPECT_EQ(outcome.error.find('\n'), std::string::npos);

    panel.answersLeft = 0;
    panel.dialogText = "";
    EXPECT_EQ(Run(Verb::Status).error,
              "TavCtl: the panel (TavWin) did not answer within its time limit: it shows a dialog box; close it in "
              "the panel");
}

TEST_F(CommandRunnerTest, APanelThatEndsBeforeItAnswersIsNotRunning) {
    panel.gone = true;  // found, then gone before its first answer
    const ctl::Outcome outcome = Run(Verb::Wan, 1);
    EXPECT_EQ(outcome.exitCode, ctl::kExitNoPanel);
    EXPECT_EQ(outcome.error, "TavCtl: the panel (TavWin) ended before it answered");
    EXPECT_EQ(panel.unanswered, 1);
}

// The level decides: a percent whose level the panel holds already changes
// nothing; any other moves the slider to the position the panel shows that
// level at, and the change shows once the panel applied it.
TEST_F(CommandRunnerTest, BrightnessMovesTheSliderToTheLevelsPosition) {
    const struct {
        int from;
        Verb verb;
        int percent;
        const char* action;  // nullptr: none
        const char* out;
    } cases[] = {
        {50, Verb::Brightness, 30, "slider 1010 30", "brightness: 19 (30%)\n"},
        {30, Verb::Brightness, 30, nullptr, "brightness: 19 (30%)\n"},
        {30, Verb::Brightness, 5, "slider 1010 0", "brightness: 6 (0%)\n"},
        {0, Verb::Brightness, 8, nullptr, "brightness: 6 (0%)\n"},
        {5, Verb::Brightness, 0, nullptr, "brightness: 6 (5%)\n"},  // same level where a person left it
        {0, Verb::Brightness, 9, "slider 1010 10", "brightness: 7 (10%)\n"},
        {10, Verb::Brightness, 100, "slider 1010 100", "brightness: 156 (100%)\n"},
        {55, Verb::BrightnessUp, 0, "slider 1010 60", "brightness: 60 (60%)\n"},
        {60, Verb::BrightnessUp, 0, "slider 1010 70", "brightness: 79 (70%)\n"},
        {55, Verb::BrightnessDown, 0, "slider 1010 50", "brightness: 43 (50%)\n"},
        {100, Verb::BrightnessUp, 0, nullptr, "brightness: 156 (100%)\n"},
        {0, Verb::BrightnessDown, 0, nullptr, "brightness: 6 (0%)\n"},
        {5, Verb::BrightnessDown, 0, nullptr, "brightness: 6 (5%)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        panel.slider = c.from;
        panel.text[IDC_BRIGHTNESS_VALUE] = std::to_string(c.from) + "%";
        panel.actions.clear();
        const ctl::Outcome outcome = Run(c.verb, c.percent);
        EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(panel.actions, c.action ? Actions{c.action} : Actions{});
        if (c.action) {
            EXPECT_GE(elapsed, panel.sliderSettleMs) << "waited for the panel to apply it";
        }
    }
}

TEST_F(CommandRunnerTest, SpeedIsTakenOnceFullSpeedFollowsTheMode) {
    const ctl::Outcome saving = Run(Verb::Speed, 1);
    EXPECT_EQ(saving.exitCode, ctl::kExitDone) << saving.error;
    EXPECT_EQ(saving.out, "speed: power-saving\n");
    EXPECT_EQ(panel.actions, Actions{"choose " + Id(IDC_SPEED_MODE) + " 1"});
    EXPECT_TRUE(panel.hidden.count(IDC_FULL_SPEED));

    panel.actions.clear();
    EXPECT_EQ(Run(Verb::Speed, 1).out, "speed: power-saving\n");
    EXPECT_TRUE(panel.actions.empty());

    const ctl::Outcome fullSpeed = Run(Verb::FullSpeed, 0);
    EXPECT_EQ(fullSpeed.exitCode, ctl::kExitNotShown) << "hidden in power-saving";
    EXPECT_TRUE(panel.actions.empty());

    EXPECT_EQ(Run(Verb::Speed, 0).out, "speed: auto\n");
    EXPECT_EQ(panel.actions, Actions{"choose " + Id(IDC_SPEED_MODE) + " 0"});
    EXPECT_FALSE(panel.hidden.count(IDC_FULL_SPEED));
}

TEST_F(CommandRunnerTest, WanResetEndsOnceTheModuleIsBackOn) {
    panel.SetSwitch(IDC_WAN_ON, IDC_WAN_OFF, true);
    const ctl::Outcome outcome = Run(Verb::WanReset);
    EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
    EXPECT_EQ(outcome.out, "wan: on (reset running)\n");
    EXPECT_EQ(panel.actions, Actions{"click " + Id(IDC_WAN_RESET)});
    EXPECT_GE(elapsed, 2000u);
    EXPECT_LT(elapsed, 2200u);
}

TEST_F(CommandRunnerTest, ShowAndHideClickTheTrayIconAsOftenAsNeeded) {
    const struct {
        bool visible, minimised;
        Verb verb;
        int clicks;
        const char* out;
    } cases[] = {
        {false, false, Verb::Show, 1, "panel: shown\n"},
        {true, false, Verb::Show, 0, "panel: shown\n"},
        {true, true, Verb::Show, 2, "panel: shown\n"},  // hidden by the first click, shown restored by the second
        {true, false, Verb::Hide, 1, "panel: hidden\n"},
        {true, true, Verb::Hide, 1, "panel: hidden\n"},
        {false, false, Verb::Hide, 0, "panel: hidden\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.out) + std::to_string(c.clicks));
        panel.windowVisible = c.visible;
        panel.windowMinimised = c.minimised;
        panel.actions.clear();
        const ctl::Outcome outcome = Run(c.verb);
        EXPECT_EQ(outcome.exitCode, ctl::kExitDone) << outcome.error;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(panel.actions, Actions(static_cast<size_t>(c.clicks), "tray"));
    }
}

TEST_F(CommandRunnerTest, StatusPrintsEveryLineOrOneJsonObject) {
    const ctl::Outcome text = Run(Verb::Status);
    EXPECT_EQ(text.exitCode, ctl::kExitDone);
    EXPECT_EQ(text.out.substr(0, 26), "link: XCOM3 (synchronised)");
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 10);
    const ctl::Outcome json = Run(Verb::Status, 0, true);
    EXPECT_EQ(json.exitCode, ctl::kExitDone);
    const auto parsed = tavtest::JsonReader::Parse(json.out);
    ASSERT_TRUE(parsed.has_value()) << json.out;
    EXPECT_EQ(parsed->Member("wan")->text, "off");
    EXPECT_TRUE(panel.actions.empty());
}

}  // namespace
