#include "common/PowerActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every platform call; the privilege switch fails with `failWith`
// when it is not 0.
class RecordingPowerSystem : public PowerSystem {
public:
    uint32_t failWith = 0;
    int exitAnswer = 1;
    bool powerStateAnswer = true;
    std::vector<std::string> calls;
    std::vector<std::string> boxes;

    bool SwitchShutdownPrivilege(bool on, uint32_t& error) override {
        calls.push_back(on ? "privilege on" : "privilege off");
        error = failWith;
        return failWith == 0;
    }
    void ShowError(const std::string& text) override { boxes.push_back(text); }
    int EndSession(uint32_t flags, uint32_t reason) override {
        calls.push_back("exit " + std::to_string(flags) + " " + std::to_string(reason));
        return exitAnswer;
    }
    bool SetSystemPowerState(bool suspend, bool force) override {
        calls.push_back(std::string("power ") + (suspend ? "suspend" : "hibernate") +
                        (force ? " forced" : ""));
        return powerStateAnswer;
    }
};

TEST(PowerActions, PrivilegeHeldForTheObjectsLifeWithoutABoxWhenGranted) {
    RecordingPowerSystem system;
    {
        CPowerActions actions(system);
        EXPECT_EQ(system.calls, std::vector<std::string>{"privilege on"});
    }
    EXPECT_EQ(system.calls, (std::vector<std::string>{"privilege on", "privilege off"}));
    EXPECT_TRUE(system.boxes.empty());
}

TEST(PowerActions, WithoutThePrivilegeTheErrorBoxShowsAtStartAndAtEnd) {
    RecordingPowerSystem system;
    system.failWith = 0x514;  // ERROR_NOT_ALL_ASSIGNED
    {
        CPowerActions actions(system);
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0], "The operation failed with error 0x00000514.");
        EXPECT_FALSE(actions.SetShutdownPrivilege(true));
        system.boxes.clear();
    }
    EXPECT_EQ(system.boxes, std::vector<std::string>{"The operation failed with error 0x00000514."});
    EXPECT_EQ(CPowerActions::ErrorText(0xDEADBEEFu), "The operation failed with error 0xDEADBEEF.");
}

TEST(PowerActions, EachOperationMakesItsOnePlatformCall) {
    const struct {
        const char* what;
        bool (CPowerActions::*operation)(bool);
        bool force;
        const char* call;
    } cases[] = {
        {"shut down", &CPowerActions::ShutDown, false, "exit 1 0"},
        {"shut down forced", &CPowerActions::ShutDown, true, "exit 5 0"},
        {"hibernate", &CPowerActions::Hibernate, false, "power hibernate"},
        {"hibernate forced", &CPowerActions::Hibernate, true, "power hibernate forced"},
        {"stand by", &CPowerActions::StandBy, false, "power suspend"},
        {"stand by forced", &CPowerActions::StandBy, true, "power suspend forced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPowerSystem system;
        CPowerActions actions(system);
        system.calls.clear();
        EXPECT_TRUE((actions.*c.operation)(c.force));
        EXPECT_EQ(system.calls, std::vector<std::string>{c.call});
    }
}

TEST(PowerActions, ResultsFollowThePlatformsAnswers) {
    RecordingPowerSystem system;
    CPowerActions actions(system);
    EXPECT_EQ(actions.exitFlags(), 0u);
    // Only an answer of exactly 1 counts as a shut-down in progress.
    for (int answer : {0, 2, -1}) {
        system.exitAnswer = answer;
        EXPECT_FALSE(actions.ShutDown(true)) << answer;
        EXPECT_EQ(actions.exitFlags(), 5u);
    }
    system.exitAnswer = 1;
    EXPECT_TRUE(actions.ShutDown(false));
    EXPECT_EQ(actions.exitFlags(), 1u);
    system.powerStateAnswer = false;
    EXPECT_FALSE(actions.Hibernate(false));
    EXPECT_FALSE(actions.StandBy(false));
}

}  // namespace
