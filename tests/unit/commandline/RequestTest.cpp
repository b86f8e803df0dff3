#include "commandline/Request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandline/UsageText.h"

namespace {

using ctl::Verb;
using Words = std::vector<std::string>;

TEST(Request, AcceptsEveryCommandOfTheListInAnyCase) {
    const struct {
        Words args;
        Verb verb;
        int value;
        bool json;
    } cases[] = {
        {{}, Verb::Help, 0, false},
        {{"help"}, Verb::Help, 0, false},
        {{"HELP"}, Verb::Help, 0, false},
        {{"/?"}, Verb::Help, 0, false},
        {{"--version"}, Verb::Version, 0, false},
        {{"status"}, Verb::Status, 0, false},
        {{"Status", "--JSON"}, Verb::Status, 0, true},
        {{"brightness", "0"}, Verb::Brightness, 0, false},
        {{"brightness", "100"}, Verb::Brightness, 100, false},
        {{"brightness", "45%"}, Verb::Brightness, 45, false},
        {{"brightness", "007"}, Verb::Brightness, 7, false},
        {{"BRIGHTNESS", "Up"}, Verb::BrightnessUp, 0, false},
        {{"brightness", "down"}, Verb::BrightnessDown, 0, false},
        {{"speed", "auto"}, Verb::Speed, 0, false},
        {{"speed", "Power-Saving"}, Verb::Speed, 1, false},
        {{"full-speed", "on"}, Verb::FullSpeed, 1, false},
        {{"full-speed", "OFF"}, Verb::FullSpeed, 0, false},
        {{"lan", "on"}, Verb::Lan, 1, false},
        {{"lan", "off"}, Verb::Lan, 0, false},
        {{"bluetooth", "on"}, Verb::Bluetooth, 1, false},
        {{"camera", "off"}, Verb::Camera, 0, false},
        {{"wan", "on"}, Verb::Wan, 1, false},
        {{"wan", "off"}, Verb::Wan, 0, false},
        {{"Wan", "RESET"}, Verb::WanReset, 0, false},
        {{"show"}, Verb::Show, 0, false},
        {{"hide"}, Verb::Hide, 0, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.args) line += w + " ";
        SCOPED_TRACE(line);
        const ctl::ParsedRequest parsed = ctl::ParseRequest(c.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.request.verb, c.verb);
        EXPECT_EQ(parsed.request.value, c.value);
        EXPECT_EQ(parsed.request.json, c.json);
    }
}

// Each refusal names what was wrong, in printable words.
TEST(Request, RefusesWhatIsNotInTheListWithTheReason) {
    const struct {
        Words args;
        const char* reasonPart;
    } cases[] = {
        {{"dim"}, "unknown command \"dim\""},
        {{""}, "unknown command \"\""},
        {{"status", "--xml"}, "\"--xml\" is not a value of \"status\""},
        {{"status", "--json", "now"}, "too many words"},
        {{"brightness"}, "\"brightness\" needs a value"},
        {{"brightness", "101"}, "\"101\" is not a value"},
        {{"brightness", "-1"}, "\"-1\" is not a value"},
        {{"brightness", "4294967346"}, "is not a value"},  // 2^32 + 50: no wrap to 50
        {{"brightness", "5.5"}, "is not a value"},
        {{"brightness", "%"}, "is not a value"},
        {{"brightness", "50%%"}, "is not a value"},
        {{"brightness", " 50"}, "is not a value"},
        {{"speed", "fast"}, "(auto or power-saving)"},
        {{"speed"}, "needs a value"},
        {{"full-speed", "1"}, "(on or off)"},
        {{"lan", "reset"}, "(on or off)"},
        {{"bluetooth", "onn"}, "(on or off)"},
        {{"camera", ""}, "(on or off)"},
        {{"wan", "toggle"}, "(on, off or reset)"},
        {{"show", "now"}, "\"show\" takes no value"},
        {{"help", "me"}, "takes no value"},
        {{"lan", "on", "off"}, "too many words"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.args) line += "[" + w + "]";
        SCOPED_TRACE(line);
        const ctl::ParsedRequest parsed = ctl::ParseRequest(c.args);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(c.reasonPart), std::string::npos) << parsed.error;
    }
}

TEST(Request, QuotedWordsAreBoundedAndPrintable) {
    EXPECT_EQ(ctl::QuotedWord("lan"), "\"lan\"");
    EXPECT_EQ(ctl::QuotedWord(std::string("a\x1b[2Jb\xff", 7)), "\"a?[2Jb?\"");
    const std::string quoted = ctl::QuotedWord(std::string(5000, 'x'));
    EXPECT_EQ(quoted, "\"" + std::string(40, 'x') + "...\"");
    const ctl::ParsedRequest parsed = ctl::ParseRequest({std::string(5000, 'y')});
    EXPECT_LT(parsed.error.size(), 100u);
}

// The help names every command with an example of it, and every exit code.
TEST(Request, HelpShowsEachCommandWithAnExampleAndTheExitCodes) {
    const std::string help = ctl::HelpText();
    for (const char* example :
         {"TavCtl status --json", "TavCtl brightness 30", "TavCtl brightness down", "TavCtl speed power-saving",
          "TavCtl full-speed off", "TavCtl lan on", "TavCtl bluetooth off", "TavCtl camera off", "TavCtl wan off",
          "TavCtl show", "TavCtl hide", "TavCtl help", "TavCtl --version"}) {
        EXPECT_NE(help.find(example), std::string::npos) << example;
        // Every example is itself a valid command line.
        std::vector<std::string> words;
        std::string rest = std::string(example).substr(std::string("TavCtl ").size());
        for (size_t space; (space = rest.find(' ')) != std::string::npos; rest.erase(0, space + 1))
            words.push_back(rest.substr(0, space));
        words.push_back(rest);
        EXPECT_TRUE(ctl::ParseRequest(words).ok) << example;
    }
    for (const char* code : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  4  "})
        EXPECT_NE(help.find(code), std::string::npos) << code;
    EXPECT_EQ(ctl::UsageLine().find('\n'), std::string::npos) << "one line";
}

}  // namespace
