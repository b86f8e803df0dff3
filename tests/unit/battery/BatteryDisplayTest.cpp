#include "battery/BatteryDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using battery::BatteryDisplay;
using battery::DisplayChanges;

constexpr int kBat = battery::kSourceBattery;
constexpr int kMains = battery::kSourceMains;

TEST(FormatPercent, PrintsNumberAndPercentSign) {
    EXPECT_STREQ(battery::FormatPercent(0).c_str(), "0%");
    EXPECT_STREQ(battery::FormatPercent(7).c_str(), "7%");
    EXPECT_STREQ(battery::FormatPercent(100).c_str(), "100%");
}

TEST(FormatMinutes, HoursAndTwoDigitMinutesOrDashes) {
    const struct {
        int minutes;
        const char* text;
    } cases[] = {
        {-1, "--:--"},    {-200, "--:--"},  {0, "0:00"},       {5, "0:05"},
        {59, "0:59"},     {60, "1:00"},     {125, "2:05"},     {599, "9:59"},
        {600, "10:00"},   {71582788, "1193046:28"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(battery::FormatMinutes(c.minutes).c_str(), c.text) << c.minutes;
    }
}

TEST(BarColourFor, GreenOnBatteryCyanOtherwise) {
    EXPECT_EQ(battery::BarColourFor(kBat), (battery::BarColour{0, 255, 0}));
    EXPECT_EQ(battery::BarColourFor(kMains), (battery::BarColour{0, 255, 255}));
}

TEST(BatteryDisplay, StartsOnMainsAtZeroWithRememberedMinutesZero) {
    BatteryDisplay d;
    EXPECT_EQ(d.shownSource(), kMains);
    EXPECT_EQ(d.barPosition(), 0);
    EXPECT_EQ(d.shownMinutes(), 0);
}

// One reading in a sequence and what it must change.
struct Step {
    int source, percent, minutes;
    // Expected changes; kSame: that display stays as it is.
    int newSource;
    int newPosition;
    const char* percentText;  // nullptr: unchanged
    const char* timeText;     // nullptr: unchanged
};
constexpr int kSame = -2;

void RunSteps(const char* what, std::initializer_list<Step> steps) {
    SCOPED_TRACE(what);
    BatteryDisplay d;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        const DisplayChanges c = d.Update(s.source, s.percent, s.minutes);
        EXPECT_EQ(c.sourceChanged, s.newSource != kSame);
        if (c.sourceChanged) {
            EXPECT_EQ(c.source, s.newSource);
            EXPECT_EQ(c.barColour, battery::BarColourFor(s.newSource));
        }
        EXPECT_EQ(c.percentChanged, s.newPosition != kSame);
        if (c.percentChanged) {
            EXPECT_EQ(c.barPosition, s.newPosition);
            EXPECT_STREQ(c.percentText.c_str(), s.percentText);
        }
        EXPECT_EQ(c.minutesChanged, s.timeText != nullptr);
        if (c.minutesChanged) {
            EXPECT_STREQ(c.timeText.c_str(), s.timeText);
        }
    }
}

TEST(BatteryDisplay, ChangesOnlyWhatDiffers) {
    RunSteps("steady status changes nothing after the first reading",
             {{kBat, 80, 125, kBat, 80, "80%", "2:05"},
              {kBat, 80, 125, kSame, kSame, nullptr, nullptr},
              {kBat, 80, 125, kSame, kSame, nullptr, nullptr}});
    RunSteps("mains reading like the initial state changes nothing",
             {{kMains, 0, 0, kSame, kSame, nullptr, nullptr}});
    RunSteps("source alone", {{kBat, 0, 0, kBat, kSame, nullptr, nullptr},
                              {kMains, 0, 0, kMains, kSame, nullptr, nullptr},
                              {kMains, 0, 0, kSame, kSame, nullptr, nullptr}});
    RunSteps("percent alone", {{kMains, 45, 0, kSame, 45, "45%", nullptr},
                               {kMains, 44, 0, kSame, 44, "44%", nullptr}});
    RunSteps("minutes alone", {{kMains, 0, 61, kSame, kSame, nullptr, "1:01"},
                               {kMains, 0, -1, kSame, kSame, nullptr, "--:--"},
                               {kMains, 0, -1, kSame, kSame, nullptr, nullptr}});
}

TEST(BatteryDisplay, PercentIsKeptWithinTheBar) {
    RunSteps("above 100 becomes 100",
             {{kMains, 125, 0, kSame, 100, "100%", nullptr},
              {kMains, 100, 0, kSame, kSame, nullptr, nullptr},
              {kMains, 255, 0, kSame, kSame, nullptr, nullptr}});
    RunSteps("unknown percent at start leaves the bar at 0",
             {{kBat, -1, 30, kBat, kSame, nullptr, "0:30"},
              {kBat, -1, 30, kSame, kSame, nullptr, nullptr}});
    RunSteps("unknown percent after a known one drops the bar to 0",
             {{kBat, 60, 30, kBat, 60, "60%", "0:30"},
              {kBat, -1, 30, kSame, 0, "0%", nullptr},
              {kBat, 60, 30, kSame, 60, "60%", nullptr}});
}

TEST(BatteryDisplay, MinutesEdgeCases) {
    RunSteps("first reading of exactly 0 minutes keeps the dashes",
             {{kBat, 50, 0, kBat, 50, "50%", nullptr},
              {kBat, 50, 1, kSame, kSame, nullptr, "0:01"},
              {kBat, 50, 0, kSame, kSame, nullptr, "0:00"}});
    RunSteps("life time unknown on battery shows dashes while percent updates",
             {{kBat, 70, -1, kBat, 70, "70%", "--:--"},
              {kBat, 69, -1, kSame, 69, "69%", nullptr}});
    RunSteps("125 minutes", {{kBat, 90, 125, kBat, 90, "90%", "2:05"}});
}

TEST(BatteryDisplay, RemembersWhatItLastShowed) {
    BatteryDisplay d;
    d.Update(kBat, 130, 125);
    EXPECT_EQ(d.shownSource(), kBat);
    EXPECT_EQ(d.barPosition(), 100);
    EXPECT_EQ(d.shownMinutes(), 125);
    d.Update(battery::BatteryReading{kMains, -1, -1});
    EXPECT_EQ(d.shownSource(), kMains);
    EXPECT_EQ(d.barPosition(), 0);
    EXPECT_EQ(d.shownMinutes(), -1);
}

}  // namespace
