#include "commandline/PanelStatus.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeRemotePanel.h"
#include "tests/support/JsonReader.h"

namespace {

using ctltest::FakeClock;
using ctltest::FakeRemotePanel;
using tavtest::JsonReader;
using tavtest::JsonValue;

class PanelStatusTest : public ::testing::Test {
protected:
    ctl::PanelStatus Read() {
        const std::optional<ctl::PanelStatus> status = ctl::ReadStatus(panel);
        EXPECT_TRUE(status.has_value());
        return status.value_or(ctl::PanelStatus{});
    }
    FakeClock clock;
    FakeRemotePanel panel{clock};
};

TEST_F(PanelStatusTest, LinesNameEverySettingAsThePanelShowsIt) {
    panel.disabled.insert(IDC_LINK_LABEL);
    panel.slider = 30;
    panel.selection[IDC_SPEED_MODE] = 1;
    panel.checked[IDC_FULL_SPEED] = false;
    panel.SetSwitch(IDC_CAMERA_ON, IDC_CAMERA_OFF, true);
    panel.windowVisible = true;
    EXPECT_EQ(ctl::StatusText(Read()),
              "link: XCOM3 (not synchronised)\n"
              "brightness: 19 (30%)\n"
              "speed: power-saving\n"
              "full-speed: off\n"
              "lan: on\n"
              "bluetooth: off\n"
              "camera: on\n"
              "wan: off\n"
              "panel: shown\n"
              "version: 1.4.2.0\n");

    panel.disabled = {IDC_WAN_RESET, IDC_WAN_ON, IDC_WAN_OFF};
    panel.SetSwitch(IDC_WAN_ON, IDC_WAN_OFF, true);
    panel.windowMinimised = true;
    panel.version.clear();  // the file cannot be read: the panel's readout
    const ctl::PanelStatus status = Read();
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Link), "link: XCOM3 (synchronised)");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Wan), "wan: on (reset running)");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Panel), "panel: minimised");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Version), "version: w1.42");
    panel.text[IDC_STATUS_1057] = "-";
    EXPECT_EQ(ctl::StatusLine(Read(), ctl::Setting::Version), "version: unknown");
}

// Whatever the window answers, the output stays printable, bounded and
// honest about what it could not name.
TEST_F(PanelStatusTest, OddAnswersPrintAsUnknownOrCleanedText) {
    panel.text[IDC_LINK_LABEL] = std::string("XC\x01M\"7\\\xe9", 8) + std::string(500, 'z');
    panel.slider = 250;
    panel.selection[IDC_SPEED_MODE] = 7;
    panel.checked[IDC_LAN_ON] = panel.checked[IDC_LAN_OFF] = true;
    panel.checked[IDC_BT_ON] = panel.checked[IDC_BT_OFF] = false;
    panel.version = "1.0\r\nforged: line";
    const ctl::PanelStatus status = Read();
    const std::string text = ctl::StatusText(status);
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Link),
              "link: XC?M\"7\\?" + std::string(24, 'z') + " (synchronised)");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Brightness), "brightness: unknown");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Speed), "speed: unknown");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Lan), "lan: unknown");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Bluetooth), "bluetooth: unknown");
    EXPECT_EQ(ctl::StatusLine(status, ctl::Setting::Version), "version: 1.0 forged: line");
    size_t lines = 0;
    for (char c : text) {
        lines += c == '\n';
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
    }
    EXPECT_EQ(lines, 10u) << text;

    const std::optional<JsonValue> json = JsonReader::Parse(ctl::StatusJson(status));
    ASSERT_TRUE(json.has_value()) << ctl::StatusJson(status);
    EXPECT_EQ(json->Member("link")->text, "XC?M\"7\\?" + std::string(24, 'z'));
    for (const char* unknown : {"brightness", "speed", "lan", "bluetooth"})
        EXPECT_EQ(json->Member(unknown)->kind, JsonValue::Kind::Null) << unknown;
}

TEST_F(PanelStatusTest, JsonCarriesTheSameValuesAsTheLines) {
    panel.slider = 55;
    panel.disabled = {IDC_WAN_RESET};
    const ctl::PanelStatus status = Read();
    const std::string out = ctl::StatusJson(status);
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    const std::optional<JsonValue> json = JsonReader::Parse(out);
    ASSERT_TRUE(json.has_value()) << out;
    ASSERT_EQ(json->kind, JsonValue::Kind::Object);
    std::vector<std::string> names;
    for (const auto& m : json->members) names.push_back(m.first);
    EXPECT_EQ(names, (std::vector<std::string>{"link", "synchronised", "brightness", "speed", "full-speed", "lan",
                                                "bluetooth", "camera", "wan", "wan-reset-running", "panel",
                                                "version"}));
    EXPECT_EQ(json->Member("link")->text, "XCOM3");
    EXPECT_TRUE(json->Member("synchronised")->boolean);
    EXPECT_EQ(json->Member("brightness")->Member("level")->number, 51);
    EXPECT_EQ(json->Member("brightness")->Member("percent")->number, 55);
    EXPECT_EQ(json->Member("speed")->text, "auto");
    EXPECT_EQ(json->Member("full-speed")->text, "on");
    EXPECT_EQ(json->Member("lan")->text, "on");
    EXPECT_EQ(json->Member("bluetooth")->text, "off");
    EXPECT_EQ(json->Member("camera")->text, "off");
    EXPECT_EQ(json->Member("wan")->text, "off");
    EXPECT_TRUE(json->Member("wan-reset-running")->boolean);
    EXPECT_EQ(json->Member("panel")->text, "hidden");
    EXPECT_EQ(json->Member("version")->text, "1.4.2.0");
}

TEST_F(PanelStatusTest, AnUnansweredRequestGivesNoStatus) {
    FakeRemotePanel counting(clock);
    counting.version.clear();
    ASSERT_TRUE(ctl::ReadStatus(counting).has_value());
    for (int answers = 0; answers < counting.requests; ++answers) {
        FakeRemotePanel hanging(clock);
        hanging.version.clear();
        hanging.answersLeft = answers;
        EXPECT_FALSE(ctl::ReadStatus(hanging).has_value()) << answers;
        EXPECT_EQ(hanging.unanswered, 1) << "stops at the first unanswered request";
    }
}

// The checker itself refuses what a JSON parser refuses, so a test that
// parses output does catch broken output.
TEST(JsonReader, RefusesWhatParsersRefuse) {
    for (const char* bad : {"", "{", "{\"a\":1,}", "{'a':1}", "{\"a\":01}", "{\"a\":tru}", "{\"a\":\"x\ny\"}",
                            "{\"a\":1} x", "[1 2]", "{\"a\" 1}", "{\"a\":\"\\q\"}", "nul"})
        EXPECT_FALSE(JsonReader::Parse(bad).has_value()) << bad;
    for (const char* good : {"{}", "[]", " {\"a\":[1,-2.5e3,true,null,\"\\\"\\u0041\"]} ", "0"})
        EXPECT_TRUE(JsonReader::Parse(good).has_value()) << good;
}

}  // namespace
