// TavCtl's command line: every command and short form in the list, options
// anywhere, and everything else refused with a reason before the panel is
// asked.
#include "commandline/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctl::Command;
using suite::SettingId;
using Words = std::vector<std::string>;

TEST(CommandLine, CommandsAndShortForms) {
    const struct {
        Words words;
        Command command;
        std::vector<std::pair<SettingId, int32_t>> changes;
    } cases[] = {
        {{}, Command::Help, {}},
        {{"help"}, Command::Help, {}},
        {{"-h"}, Command::Help, {}},
        {{"/?"}, Command::Help, {}},
        {{"-v"}, Command::Version, {}},
        {{"--version"}, Command::Version, {}},
        {{"list"}, Command::List, {}},
        {{"STATUS"}, Command::Status, {}},
        {{"status", "--json"}, Command::Status, {}},
        {{"set", "lan", "on", "bluetooth", "on"}, Command::Set, {{SettingId::Lan, 1}, {SettingId::Bluetooth, 1}}},
        {{"set", "brightness", "30%"}, Command::Set, {{SettingId::Brightness, 30}}},
        {{"brightness", "007"}, Command::Set, {{SettingId::Brightness, 7}}},
        {{"speed", "Power-Saving"}, Command::Set, {{SettingId::Speed, 1}}},
        {{"full-speed", "off"}, Command::Set, {{SettingId::FullSpeed, 0}}},
        {{"camera", "on"}, Command::Set, {{SettingId::Camera, 1}}},
        {{"wan", "reset"}, Command::Set, {{SettingId::WanReset, 1}}},
        {{"wan", "off"}, Command::Set, {{SettingId::Wan, 0}}},
        {{"show"}, Command::Set, {{SettingId::Window, 1}}},
        {{"hide"}, Command::Set, {{SettingId::Window, 0}}},
        {{"set", "window", "shown"}, Command::Set, {{SettingId::Window, 1}}},
        {{"profile", "battery", "show"}, Command::ProfileShow, {}},
        {{"Profile", "Battery", "set", "wan", "off"}, Command::ProfileSet, {{SettingId::Wan, 0}}},
        {{"profile", "battery", "set", "brightness", "40", "speed", "power-saving"},
         Command::ProfileSet,
         {{SettingId::Brightness, 40}, {SettingId::Speed, 1}}},
        {{"profile", "battery", "leave", "speed", "brightness"},
         Command::ProfileSet,
         {{SettingId::Speed, -1}, {SettingId::Brightness, -1}}},
        {{"profile", "battery", "clear"},
         Command::ProfileSet,
         {{SettingId::Brightness, -1},
          {SettingId::Speed, -1},
          {SettingId::FullSpeed, -1},
          {SettingId::Lan, -1},
          {SettingId::Bluetooth, -1},
          {SettingId::Camera, -1},
          {SettingId::Wan, -1}}},
    };
    for (const auto& c : cases) {
        const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine(c.words);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.line.command, c.command);
        ASSERT_EQ(parsed.line.changes.size(), c.changes.size());
        for (size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_EQ(parsed.line.changes[i].setting, c.changes[i].first);
            EXPECT_EQ(parsed.line.changes[i].target, c.changes[i].second);
        }
    }
}

TEST(CommandLine, OptionsStandAnywhere) {
    const ctl::ParsedCommandLine parsed =
        ctl::ParseCommandLine({"--quiet", "get", "--timeout", "250", "lan", "--JSON"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.command, Command::Get);
    EXPECT_EQ(parsed.line.name, "lan");
    EXPECT_TRUE(parsed.line.options.json);
    EXPECT_TRUE(parsed.line.options.quiet);
    EXPECT_EQ(parsed.line.options.timeoutMs, 250u);
    EXPECT_EQ(ctl::ParseCommandLine({"status", "--timeout=9000"}).line.options.timeoutMs, 9000u);
    EXPECT_EQ(ctl::ParseCommandLine({"status"}).line.options.timeoutMs, 5000u);
}

TEST(CommandLine, BrightnessStepsAreReadFromThePanelFirst) {
    const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine({"brightness", "UP"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.line.changes[0].step, ctl::Step::Up);
    const struct {
        int percent;
        ctl::Step step;
        int expected;
    } steps[] = {{0, ctl::Step::Up, 10},    {44, ctl::Step::Up, 50},     {100, ctl::Step::Up, 100},
                 {50, ctl::Step::Down, 40}, {44, ctl::Step::Down, 40},   {0, ctl::Step::Down, 0},
                 {95, ctl::Step::Up, 100},  {5, ctl::Step::Down, 0}};
    for (const auto& s : steps) EXPECT_EQ(ctl::StepPercent(s.percent, s.step), s.expected) << s.percent;
}

TEST(CommandLine, AnythingNotInTheListIsRefusedWithItsReason) {
    const struct {
        Words words;
        const char* reason;
    } cases[] = {
        {{"reboot"}, "unknown command \"reboot\""},
        {{"brightness"}, "\"brightness\" needs a value (0..100, up, down)"},
        {{"brightness", "101"}, "\"101\" is not a value of \"brightness\" (0..100, up, down)"},
        {{"brightness", "-1"}, "unknown option \"-1\""},
        {{"lan", "yes"}, "\"yes\" is not a value of \"lan\" (on, off)"},
        {{"lan", "on", "off"}, "too many words after \"lan\" (more settings: TavCtl set)"},
        {{"set"}, "\"set\" needs a name and a value (see TavCtl list)"},
        {{"set", "lan"}, "\"lan\" needs a value (on, off)"},
        {{"set", "volume", "3"}, "unknown setting \"volume\""},
        {{"get"}, "\"get\" needs a name (see TavCtl list)"},
        {{"get", "colour"}, "unknown name \"colour\" (see TavCtl list)"},
        {{"status", "now"}, "\"status\" takes no value, got \"now\""},
        {{"show", "now"}, "\"show\" takes no value, got \"now\""},
        {{"status", "--timeout"}, "--timeout needs milliseconds, 1..600000"},
        {{"status", "--timeout", "0"}, "--timeout needs milliseconds, 1..600000, got \"0\""},
        {{"status", "--timeout", "9999999"}, "--timeout needs milliseconds, 1..600000, got \"9999999\""},
        {{"status", "--colour"}, "unknown option \"--colour\""},
        {{"-h", "lan"}, "--help takes no command, got \"lan\""},
        {{"set", "lan", "on", "lan", "off", "lan", "on", "lan", "off", "lan", "on", "lan", "off", "lan", "on",
          "lan", "off", "lan", "on"},
         "at most 8 settings in one set"},
        {{std::string("lan\x01\xff", 5)}, "unknown command \"lan??\""},
    };
    for (const auto& c : cases) {
        const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine(c.words);
        EXPECT_FALSE(parsed.ok) << c.reason;
        EXPECT_EQ(parsed.error, c.reason);
    }
    // The options are known even when the rest is refused, for the error's form.
    EXPECT_TRUE(ctl::ParseCommandLine({"--json", "reboot"}).line.options.json);
}

TEST(CommandLine, BatteryProfileCommandsOutsideTheListAreRefused) {
    const Words refused[] = {
        {"profile"},
        {"profile", "mains", "show"},
        {"profile", "battery"},
        {"profile", "battery", "show", "wan"},
        {"profile", "battery", "clear", "now"},
        {"profile", "battery", "apply"},
        {"profile", "battery", "set"},
        {"profile", "battery", "set", "wan"},
        {"profile", "battery", "set", "wan", "reset"},
        {"profile", "battery", "set", "window", "shown"},
        {"profile", "battery", "set", "brightness", "up"},
        {"profile", "battery", "set", "brightness", "101"},
        {"profile", "battery", "leave"},
        {"profile", "battery", "leave", "window"},
        {"profile", "battery", "leave", "volume"},
    };
    for (const Words& words : refused) {
        const ctl::ParsedCommandLine parsed = ctl::ParseCommandLine(words);
        EXPECT_FALSE(parsed.ok) << words.size();
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
