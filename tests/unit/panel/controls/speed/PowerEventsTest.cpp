#include "panel/controls/speed/PowerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/panel/controls/RecordingHost.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

TEST(PowerEvents, EveryBroadcastIsGranted) {
    RecordingHost host;
    PowerEvents power(host);
    for (unsigned event : {0u, 2u, 4u, 6u, 7u, 18u, 5u, 10u, 0x8013u}) EXPECT_EQ(power.OnPowerBroadcast(event), 1);
}

TEST(PowerEvents, Sequences) {
    struct Step {
        unsigned event;
        Log expected;
        bool suspendedAfter;
    };
    struct Case {
        const char* name;
        bool cameraRuns;
        std::vector<Step> steps;
    } cases[] = {
        {"query, suspend, automatic resume, resume-suspend",
         true,
         {{0, {"text 1049 1", "text 1059 1", "hold events", "post TavCam 16", "save"}, true},
          // The suspend itself after the query only counts.
          {4, {"text 1049 2"}, true},
          {18,
           {"text 1047 1", "text 1061 1", "text 1058 1", "drop held events", "load", "push 0",
            "start-timer 113 500"},
           false},
          // Already handled: counted, nothing pushed a second time.
          {7, {"text 1047 2", "text 1060 1"}, false}}},
        {"suspend without the camera program, critical resume",
         false,
         {{4, {"text 1049 1", "text 1059 1", "hold events", "save"}, true},
          {6,
           {"text 1047 1", "text 1048 1", "text 1058 1", "drop held events", "load", "push 0",
            "start-timer 113 1000"},
           false}}},
        {"suspend, resume-suspend",
         false,
         {{4, {"text 1049 1", "text 1059 1", "hold events", "save"}, true},
          {7,
           {"text 1047 1", "text 1060 1", "text 1058 1", "drop held events", "load", "push 0",
            "start-timer 113 500"},
           false}}},
        {"a critical resume acts even when no suspend was seen",
         false,
         {{6,
           {"text 1047 1", "text 1048 1", "text 1058 1", "drop held events", "load", "push 0",
            "start-timer 113 1000"},
           false}}},
        {"a vetoed query clears the flag and lets the held messages through without reload or "
         "push; the next suspend acts again",
         true,
         {{0, {"text 1049 1", "text 1059 1", "hold events", "post TavCam 16", "save"}, true},
          {2, {"release events"}, false},
          {0, {"text 1049 2", "text 1059 2", "hold events", "post TavCam 16", "save"}, true}}},
        {"a veto without a query changes nothing", false, {{2, {}, false}}},
        {"other events are ignored",
         true,
         {{5, {}, false}, {10, {}, false}, {8, {}, false}, {9, {}, false}}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        if (c.cameraRuns) host.windows.insert("TavCam");
        PowerEvents power(host);
        int n = 0;
        for (const Step& s : c.steps) {
            power.OnPowerBroadcast(s.event);
            EXPECT_EQ(host.Take(), s.expected) << c.name << ", step " << n;
            EXPECT_EQ(power.Suspended(), s.suspendedAfter) << c.name << ", step " << n;
            ++n;
        }
    }
}

TEST(PowerEvents, APendingFullPushIsRestartedWithTheResumeDelay) {
    RecordingHost host;
    PowerEvents power(host);
    host.timers[113] = 500;  // the push after synchronisation has not run yet
    power.OnPowerBroadcast(kPowerSuspend);
    host.Take();
    power.OnPowerBroadcast(kPowerResumeCritical);
    EXPECT_EQ(host.Take(), (Log{"text 1047 1", "text 1048 1", "text 1058 1", "drop held events", "load",
                                "push 0", "stop-timer 113", "start-timer 113 1000"}));
    EXPECT_EQ(host.timers.at(113), 1000u);
}

TEST(PowerEvents, CountersShowTheirLastDigit) {
    RecordingHost host;
    PowerEvents power(host);
    for (int i = 0; i < 12; ++i) {
        power.OnPowerBroadcast(kPowerSuspend);
        power.OnPowerBroadcast(kPowerResumeAutomatic);
    }
    EXPECT_EQ(power.Count(kSuspendRequests), 12u);
    EXPECT_EQ(power.Count(kSuspends), 12u);
    EXPECT_EQ(power.Count(kResumeBroadcasts), 12u);
    EXPECT_EQ(power.Count(kAutomaticResumes), 12u);
    EXPECT_EQ(power.Count(kResumesActedOn), 12u);
    EXPECT_EQ(power.Count(kCriticalResumes), 0u);
    EXPECT_EQ(host.texts[1049], "2");
    EXPECT_EQ(host.texts[1059], "2");
    EXPECT_EQ(host.texts[1047], "2");
    EXPECT_EQ(host.texts[1061], "2");
    EXPECT_EQ(host.texts[1058], "2");
    EXPECT_EQ(host.texts.count(1048), 0u);
    EXPECT_EQ(host.texts.count(1060), 0u);
}

}  // namespace
}  // namespace panel
