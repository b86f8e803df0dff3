/*
 * Runs MixerReader against a scripted mixer device and a recording host. InitMixer counts and
 * opens the device, looks up the speaker's volume and mute controls and fills volumePercent and
 * muted in the host's state. After that, refreshes, hot keys and change notices read the controls
 * again, and the tests compare the device calls and the host's log with what is expected. Most
 * tests empty the log after InitMixer, so that its start-up texts do not get in the way.
 */
#include "panel/controls/mixer/MixerReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unit/panel/controls/RecordingHost.h"

namespace panel {
namespace {

using Log = std::vector<std::string>;

// A mixer device as winmm would answer for it.
struct FakeMixer : MixerDevice {
    unsigned count = 1;
    bool openOk = true;
    bool capsOk = true;
    bool hasVolume = true;
    bool hasMute = true;
    MixerControlInfo volume{false, 0, 0, 65535};  // control ids can be 0
    // The ids 0 and 1 used for the two controls are also the keys of values and readFails.
    MixerControlInfo mute{false, 1, 0, 1};
    std::map<uint32_t, uint32_t> values{{0, 0}, {1, 0}};
    // An id not set here is inserted as false when looked up, so reads succeed unless a test asks
    // for a failure.
    std::map<uint32_t, bool> readFails;
    bool open = false;
    uintptr_t handle = 0x5A0;
    std::vector<std::string> calls;

    unsigned DeviceCount() override { return count; }
    bool Open() override {
        calls.push_back("open");
        open = openOk;
        return openOk;
    }
    bool ReadCapabilities() override {
        calls.push_back("caps");
        return capsOk;
    }
    bool HasHandle() const override { return open; }
    // A closed mixer answers with handle 0, which a notice may carry as well; see the test without
    // a handle.
    uintptr_t Handle() const override { return open ? handle : 0; }
    bool FindSpeakerControl(SpeakerControl type, MixerControlInfo& info) override {
        if (type == SpeakerControl::Volume && hasVolume) {
            info = volume;
            return true;
        }
        if (type == SpeakerControl::Mute && hasMute) {
            info = mute;
            return true;
        }
        return false;
    }
    bool ReadControlValue(uint32_t id, uint32_t& value) override {
        // Logged before the failure check, so a failed read leaves a trace too.
        calls.push_back("read " + std::to_string(id));
        if (readFails[id]) return false;
        value = values[id];
        return true;
    }
    void Close() override {
        // Closing a mixer that is not open adds nothing to the log.
        if (open) calls.push_back("close");
        open = false;
    }
};

TEST(VolumePercent, RangeRule) {
    struct Case {
        // The percentage is rounded down: 32767 of 65535 is just under 50 and gives 49, 32768
        // gives 50. In the empty range 7..7 a value at the minimum gives 0 and one above it 100,
        // without a division by zero. 0x80000000 times 100 does not fit in 32 bits, so the product
        // needs a wider type.
        uint32_t value, minimum, maximum, expected;
    } cases[] = {
        {0, 0, 65535, 0},          {65535, 0, 65535, 100}, {32767, 0, 65535, 49},
        {32768, 0, 65535, 50},     {70000, 0, 65535, 100}, {5, 10, 20, 0},
        {10, 10, 20, 0},           {11, 10, 20, 10},       {19, 10, 20, 90},
        {20, 10, 20, 100},         {7, 7, 7, 0},           {8, 7, 7, 100},
        // Wide ranges do not overflow.
        {0x80000000u, 0, 0xFFFFFFFFu, 50}, {0xFFFFFFFEu, 0, 0xFFFFFFFFu, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumePercent(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

struct MixerFixture : ::testing::Test {
    RecordingHost host;
    FakeMixer mixer;
    // Must stay last, because it is constructed from host and mixer.
    MixerReader reader{host, mixer};
};

TEST_F(MixerFixture, StartUpOutcomes) {
    struct Case {
        const char* name;
        unsigned count;
        bool openOk, capsOk, hasVolume, hasMute;
        // Any mute value other than 0 is stored as 1, as the 5 in the last case shows. A control
        // that is missing leaves its 0.
        uint32_t volumeValue, muteValue;
        // The second text is the device count, or x when a device exists but cannot be opened or
        // queried. Having no device is not such a failure and shows 0.
        std::vector<std::string> texts;
        uint32_t percent, muted;
    } cases[] = {
        {"both controls", 1, true, true, true, true, 32767, 1, {"?", "1"}, 49, 1},
        {"two devices, not muted", 2, true, true, true, true, 65535, 0, {"?", "2"}, 100, 0},
        {"no mixer", 0, true, true, true, true, 65535, 1, {"?", "0"}, 0, 0},
        {"open fails", 1, false, true, true, true, 65535, 1, {"?", "x"}, 0, 0},
        {"capabilities fail", 1, true, false, true, true, 65535, 1, {"?", "x"}, 0, 0},
        {"no speaker controls", 1, true, true, false, false, 65535, 1, {"?", "1"}, 0, 0},
        {"mute only", 1, true, true, false, true, 65535, 5, {"?", "1"}, 0, 1},
    };
    for (const Case& c : cases) {
        RecordingHost h;
        FakeMixer m;
        m.count = c.count;
        m.openOk = c.openOk;
        m.capsOk = c.capsOk;
        m.hasVolume = c.hasVolume;
        m.hasMute = c.hasMute;
        m.values[0] = c.volumeValue;
        m.values[1] = c.muteValue;
        h.state.volumePercent = 77;  // start-up zeroes both
        h.state.muted = 1;
        MixerReader(h, m).InitMixer();
        std::vector<std::string> texts;
        // Keeps the last word of each log line. In a line without a space rfind gives npos, and
        // adding 1 wraps to 0, so the whole line is kept.
        for (const std::string& line : h.Take()) texts.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(h.state.volumePercent, c.percent) << c.name;
        EXPECT_EQ(h.state.muted, c.muted) << c.name;
    }
}

TEST_F(MixerFixture, FailedReadsKeepThePreviousValues) {
    mixer.values[0] = 65535;
    mixer.values[1] = 1;
    reader.InitMixer();
    ASSERT_EQ(host.state.volumePercent, 100u);
    // The device now holds other values, so a failed read that still wrote its result would show
    // up as 0.
    mixer.values[0] = 0;
    mixer.values[1] = 0;
    mixer.readFails[0] = true;
    mixer.readFails[1] = true;
    reader.RefreshMixerState(true, true);
    EXPECT_EQ(host.state.volumePercent, 100u);
    EXPECT_EQ(host.state.muted, 1u);
}

TEST_F(MixerFixture, RefreshReadsOnlyWhatIsAsked) {
    reader.InitMixer();
    mixer.calls.clear();
    reader.RefreshMixerState(true, false);
    reader.RefreshMixerState(false, true);
    reader.RefreshMixerState(false, false);
    // The first refresh reads the volume control, the second the mute control and the third
    // neither.
    EXPECT_EQ(mixer.calls, (std::vector<std::string>{"read 0", "read 1"}));
}

TEST_F(MixerFixture, HotKeysReadAndShowTheVolumeDisplay) {
    reader.InitMixer();
    host.Take();
    mixer.values[1] = 1;
    // 13107 * 100 / 65535 is exactly 20.
    mixer.values[0] = 13107;  // 20 %
    reader.ShowMuteState();
    EXPECT_EQ(host.Take(), Log{"osd 5"});
    EXPECT_EQ(host.state.muted, 1u);
    EXPECT_EQ(host.state.volumePercent, 0u);  // not read by the mute key
    // Both keys bring up the same volume display, but this one reads the volume, so the new 20
    // percent first appears here.
    reader.ShowVolumeLevel();
    EXPECT_EQ(host.Take(), Log{"osd 5"});
    EXPECT_EQ(host.state.volumePercent, 20u);
}

TEST_F(MixerFixture, ChangeNotices) {
    struct Case {
        const char* name;
        OsdKind visible;
        uintptr_t handle;
        uint32_t control;
        Log expected;
        uint32_t percent, muted;
    } cases[] = {
        {"volume, display up", OsdVolume, 0x5A0, 0, {"osd 5"}, 50, 0},
        {"volume, no display: silent", OsdNone, 0x5A0, 0, {}, 50, 0},
        {"mute while brightness shows", OsdBrightness, 0x5A0, 1, {}, 0, 1},
        {"mute, display up", OsdVolume, 0x5A0, 1, {"osd 5"}, 0, 1},
        {"another mixer's handle", OsdVolume, 0x5A4, 0, {}, 0, 0},
        {"another control", OsdVolume, 0x5A0, 9, {}, 0, 0},
    };
    for (const Case& c : cases) {
        RecordingHost h;
        FakeMixer m;
        MixerReader r(h, m);
        r.InitMixer();
        h.Take();
        // Changed after start-up, which read 0 for both controls. An expected 0 therefore means
        // that the notice did not lead to a read of that control.
        m.values[0] = 32768;
        m.values[1] = 1;
        // The state is refreshed whatever is on the screen; the volume display is drawn again only
        // if it is the one showing.
        h.visibleOsd = c.visible;
        r.OnMixerControlChange(c.handle, c.control);
        EXPECT_EQ(h.Take(), c.expected) << c.name;
        EXPECT_EQ(h.state.volumePercent, c.percent) << c.name;
        EXPECT_EQ(h.state.muted, c.muted) << c.name;
    }
}

TEST_F(MixerFixture, ControlsNotFoundDoNotAnswerNotices) {
    // Without a volume control, a notice for control id 0 must not be read
    // as a volume.
    mixer.hasVolume = false;
    // The controls are looked up during start-up, so hasVolume has to be cleared before this call.
    reader.InitMixer();
    host.Take();
    mixer.calls.clear();
    // With the volume display up, a notice wrongly taken for the volume would appear in the log as
    // well as in the device calls.
    host.visibleOsd = OsdVolume;
    reader.OnMixerControlChange(mixer.handle, 0);
    EXPECT_EQ(host.Take(), Log{});
    EXPECT_EQ(mixer.calls, std::vector<std::string>{});
}

TEST_F(MixerFixture, WithoutAHandleNothingIsReadAndNoticesAreIgnored) {
    mixer.count = 0;
    reader.InitMixer();
    host.Take();
    reader.RefreshMixerState(true, true);
    // The closed mixer's handle is also 0, so comparing handles would let this notice through. It
    // has to be refused because no mixer is open.
    reader.OnMixerControlChange(0, 0);
    reader.ShowVolumeLevel();
    EXPECT_EQ(host.Take(), Log{"osd 5"});  // the display shows 0 %
    // The calls were not cleared after InitMixer, so this also shows that with no device present
    // opening is not attempted.
    EXPECT_EQ(mixer.calls, std::vector<std::string>{});
    EXPECT_EQ(host.state.volumePercent, 0u);
}

TEST_F(MixerFixture, CloseReleasesTheHandleOnce) {
    reader.InitMixer();
    mixer.calls.clear();
    reader.CloseMixer();
    // A second close must be harmless: the log keeps one entry, and the handle stays gone.
    reader.CloseMixer();
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"close"});
    EXPECT_FALSE(mixer.HasHandle());
}

}  // namespace
}  // namespace panel
