// The switching rules as a table: the power source seen by each settle
// (battery, mains, unknown), a link that is not synchronised, a setting the
// user changes on battery, a restart of the panel on battery, a loose plug.
#include <gtest/gtest.h>

#include <map>

#include "panel/profile/BatterySwitch.h"
#include "tests/support/MemoryFileSystem.h"

using namespace panel;

namespace {

using S = ProfileSetting;
// Runs BatterySwitch against a fake power status and a fake panel, with a BatteryProfileStore on
// an in-memory file system. A table case is a list of steps: changing the source or a value only
// alters the fakes, and the rules act when Settle is called. The fake panel records each change it
// is asked for, even one it refuses, so the tests can check the order of requests as well as the
// values they end in. Each case ends by reading the file again, because what was remembered must
// outlive a restart of the panel.
constexpr PowerSource kBattery = PowerSource::Battery, kMains = PowerSource::Mains,
                      kUnknown = PowerSource::Unknown;

// Changing the source tells nobody; the rules meet the new value when they next read it. It starts
// on mains, so a profile stored before the source is changed is not applied.
class FakePower : public PowerStatusSource {
public:
    PowerSource Read() override { return source; }
    PowerSource source = kMains;
};

// The panel's settings: a change is done or already so; Bluetooth is
// refused while LAN is off and Full Speed in "power-saving", as the panel's
// greyed controls are.
class FakePanel : public ProfileTarget {
public:
    bool Synchronised() const override { return synchronised; }
    // at() throws for a missing key, so the map below must keep an entry for every setting.
    int Current(ProfileSetting s) const override { return values.at(s); }
    std::vector<suite::SettingOutcome> Apply(const std::vector<ProfileChange>& changes) override {
        std::vector<suite::SettingOutcome> out;
        for (const ProfileChange& c : changes) {
            // Recorded before the verdict, so refused changes and those already so appear in the
            // list too.
            applied.push_back(std::string(ProfileSettingName(c.setting)) + "=" +
                              ProfileValueText(c.setting, c.value));
            // The refusal is judged before "already", from the values as earlier changes in the
            // same list left them. With "lan=off" ahead of "bluetooth=off", Bluetooth would be
            // refused and stay on, so a wrong order shows up in the final values.
            if (!synchronised || (c.setting == S::Bluetooth && values[S::Lan] == 0) ||
                (c.setting == S::FullSpeed && values[S::Speed] == 1)) {
                out.push_back(suite::SettingOutcome::Refused);
            } else if (values[c.setting] == c.value) {
                out.push_back(suite::SettingOutcome::Already);
            } else {
                values[c.setting] = c.value;
                out.push_back(suite::SettingOutcome::Done);
            }
        }
        // Exactly one outcome for each change, in the order of the changes.
        return out;
    }
    bool synchronised = true;
    // The state on mains that every table case starts from. A case lists only the settings that
    // end differently.
    std::map<ProfileSetting, int> values{{S::Brightness, 70}, {S::Speed, 0}, {S::FullSpeed, 1}, {S::Lan, 1},
                                         {S::Bluetooth, 1},   {S::Camera, 1}, {S::Wan, 1}};
    std::vector<std::string> applied;  // "name=value", in order
};

// A new source does not settle by itself, so a row must add the Settle step. That is how the
// loose-plug rows change the source four times and still cause one decision.
enum class Do {
    Source,   // the power status now says `source`
    Settle,   // the pause after a status broadcast ended (or the start)
    Link,     // the link synchronised (arg 1) or lost (0); synchronising settles
    User,     // the user sets `setting` to `arg`
    Restart,  // the panel restarts: the store reads the file again
};

// Each kind of step reads only some of the fields; the defaults fill the rest, and the makers
// below keep the rows short.
struct Step {
    Do what;
    PowerSource source = kUnknown;
    ProfileSetting setting = S::Brightness;
    int arg = 0;
};
Step Source(PowerSource s) { return {Do::Source, s}; }
Step Settle() { return {Do::Settle}; }
// The setting here is only a filler to reach the argument; a Link step never reads it.
Step Link(bool up) { return {Do::Link, kUnknown, S::Brightness, up ? 1 : 0}; }
Step User(ProfileSetting s, int v) { return {Do::User, kUnknown, s, v}; }
Step Restart() { return {Do::Restart}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> applied;      // changes asked for, in order
    // An empty map means that every setting is back where it began, as after a plain unplug and
    // replug.
    std::map<ProfileSetting, int> values;  // settings that end otherwise than they began
    // Checked twice: against the running rules and against the file read again.
    bool inForce;
};

// The profile of every case: brightness 30, WAN off, Bluetooth off, LAN off.
const Case kCases[] = {
    {"unplugged: remembered, then the profile in order (Bluetooth before LAN off)",
     {Source(kBattery), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"replugged: everything given back, LAN before Bluetooth",
     {Source(kBattery), Settle(), Source(kMains), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off", "lan=on", "brightness=70", "wan=on",
      "bluetooth=on"},
     {},
     false},
    {"on mains from the start: nothing",
     {Source(kMains), Settle()},
     {},
     {},
     false},
    {"an unknown source changes nothing, on battery or after it",
     {Source(kUnknown), Settle(), Source(kBattery), Settle(), Source(kUnknown), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"a second settle on battery applies nothing again",
     {Source(kBattery), Settle(), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"the user's change on battery stands at the replug, the rest comes back",
     {Source(kBattery), Settle(), User(S::Brightness, 90), User(S::Wan, 1), Source(kMains), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off", "lan=on", "bluetooth=on"},
     {{S::Brightness, 90}},
     false},
    {"a setting the profile leaves, changed on battery, is not touched",
     {Source(kBattery), Settle(), User(S::Camera, 0), Source(kMains), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off", "lan=on", "brightness=70", "wan=on",
      "bluetooth=on"},
     {{S::Camera, 0}},
     false},
    {"not synchronised: nothing until the link is, then the profile",
     {Link(false), Source(kBattery), Settle(), Link(true)},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"replugged while the link is lost: given back once it is synchronised",
     {Source(kBattery), Settle(), Link(false), Source(kMains), Settle(), Link(true)},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off", "lan=on", "brightness=70", "wan=on",
      "bluetooth=on"},
     {},
     false},
    {"unplugged and replugged while the link is lost: nothing at all",
     {Link(false), Source(kBattery), Settle(), Source(kMains), Settle(), Link(true)},
     {},
     {},
     false},
    {"a restart on battery keeps the profile in force and applies nothing again",
     {Source(kBattery), Settle(), Restart(), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"after a restart on battery the mains brings back the values remembered before it",
     {Source(kBattery), Settle(), Restart(), User(S::Wan, 1), Source(kMains), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off", "lan=on", "brightness=70", "bluetooth=on"},
     {},
     false},
    {"a panel started on battery applies the profile once synchronised",
     {Link(false), Restart(), Source(kBattery), Settle(), Link(true)},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
    {"a loose plug settles on the last source: mains, nothing",
     {Source(kBattery), Source(kMains), Source(kBattery), Source(kMains), Settle()},
     {},
     {},
     false},
    {"a loose plug settles on the last source: battery, applied once",
     {Source(kMains), Source(kBattery), Source(kMains), Source(kBattery), Settle()},
     {"brightness=30", "wan=off", "bluetooth=off", "lan=off"},
     {{S::Brightness, 30}, {S::Wan, 0}, {S::Bluetooth, 0}, {S::Lan, 0}},
     true},
};

TEST(BatterySwitch, Rules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tavtest::MemoryFileSystem files;
        const std::string profile = "brightness=30\r\nwan=off\r\nbluetooth=off\r\nlan=off\r\n";
        files.files[kBatteryProfileFileName].assign(profile.begin(), profile.end());
        FakePower power;
        FakePanel panel;
        // Copied before the first step, since the steps change the panel's own map.
        const std::map<ProfileSetting, int> before = panel.values;
        // Both objects are held by pointer so that a Restart step can destroy them and build new
        // ones in the middle of a case.
        auto store = std::make_unique<BatteryProfileStore>(files);
        ASSERT_TRUE(store->Load());
        auto rules = std::make_unique<BatterySwitch>(*store, power, panel);
        for (const Step& step : c.steps) {
            switch (step.what) {
            case Do::Source:
                power.source = step.source;
                break;
            case Do::Settle:
                rules->Settle();
                break;
            case Do::Link:
                panel.synchronised = step.arg == 1;
                // Only gaining the link settles. Losing it does nothing by itself, and a replug in
                // the meantime is acted on when the link returns.
                if (panel.synchronised) rules->Settle();
                break;
            case Do::User:
                // Set directly, not through Apply, so it is not recorded and the rules are not
                // told. They can only find it through Current: the profile set brightness to 30,
                // the user sets 90, and at the replug 90 must stand instead of going back to 70.
                panel.values[step.setting] = step.arg;
                break;
            case Do::Restart:
                // The rules work on this store, so they go first; replacing the store under them
                // would leave them with a destroyed one. The fake panel and power status live on,
                // so only the file can bring back what was remembered.
                rules.reset();
                store = std::make_unique<BatteryProfileStore>(files);
                ASSERT_TRUE(store->Load());
                rules = std::make_unique<BatterySwitch>(*store, power, panel);
                break;
            }
        }
        EXPECT_EQ(panel.applied, c.applied);
        std::map<ProfileSetting, int> expected = before;
        // Lays the listed differences over the starting values, so a setting that is not listed
        // must be unchanged.
        for (const auto& v : c.values) expected[v.first] = v.second;
        EXPECT_EQ(panel.values, expected);
        EXPECT_EQ(rules->applied(), c.inForce);
        // What the file says is what a restart would find.
        BatteryProfileStore reread(files);
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.profile().applied, c.inForce);
        // Once the profile is no longer in force, no mains value may stay behind in the file,
        // where a later start would read it as still remembered.
        if (!c.inForce) {
            EXPECT_EQ(reread.profile().mains, ProfileValues{});
        }
    }
}

TEST(BatterySwitch, ARefusedSettingIsNotRememberedNorGivenBack) {
    tavtest::MemoryFileSystem files;
    BatteryProfileStore store(files);
    FakePower power;
    FakePanel panel;
    panel.values[S::Speed] = 1;  // "power-saving": Full Speed is greyed
    ProfileValues targets;
    At(targets, S::FullSpeed) = 0;
    At(targets, S::Camera) = 0;
    BatterySwitch rules(store, power, panel);
    // The source is still mains here, so this stores the targets without applying them.
    ASSERT_TRUE(rules.ChangeProfile(targets));
    power.source = kBattery;
    rules.Settle();
    // Full Speed is in the list although it was refused, because the fake records first and judges
    // afterwards.
    EXPECT_EQ(panel.applied, (std::vector<std::string>{"camera=off", "full-speed=off"}));
    // With no mains value kept, the replug has nothing to give back. Otherwise it would ask for
    // "full-speed=on" although the profile never changed that setting.
    EXPECT_FALSE(At(store.profile().mains, S::FullSpeed));
    EXPECT_EQ(At(store.profile().mains, S::Camera), 1);
    // Cleared so that the last check sees only what the replug asks for.
    panel.applied.clear();
    power.source = kMains;
    rules.Settle();
    EXPECT_EQ(panel.applied, (std::vector<std::string>{"camera=on"}));
}

TEST(BatterySwitch, AProfileChangedOnBatteryAppliesAtOnceAndRemembersTheNewSetting) {
    tavtest::MemoryFileSystem files;
    BatteryProfileStore store(files);
    FakePower power;
    FakePanel panel;
    BatterySwitch rules(store, power, panel);
    ProfileValues targets;
    At(targets, S::Wan) = 0;
    ASSERT_TRUE(rules.ChangeProfile(targets));
    EXPECT_TRUE(panel.applied.empty()) << "on mains a profile is only kept";
    power.source = kBattery;
    rules.Settle();
    // WAN stays in the targets and is already off, so the camera is the only new setting.
    At(targets, S::Camera) = 0;
    // The profile is in force, so the change reaches the panel from this call, with no Settle in
    // between.
    ASSERT_TRUE(rules.ChangeProfile(targets));
    EXPECT_EQ(panel.values[S::Camera], 0);
    // The value remembered is the one the camera had just before this change, although the profile
    // came into force earlier without it.
    EXPECT_EQ(At(store.profile().mains, S::Camera), 1);
    power.source = kMains;
    rules.Settle();
    EXPECT_EQ(panel.values[S::Camera], 1);
    // WAN was remembered at the first settle. Changing the profile afterwards must not have lost
    // that value.
    EXPECT_EQ(panel.values[S::Wan], 1);
}

TEST(BatterySwitch, OrderPutsWhatAnotherSettingNeedsFirst) {
    ProfileValues v;
    At(v, S::Speed) = 0;
    At(v, S::FullSpeed) = 1;
    At(v, S::Lan) = 1;
    At(v, S::Bluetooth) = 1;
    std::vector<std::string> names;
    for (const ProfileChange& c : OrderedChanges(v)) names.push_back(ProfileSettingName(c.setting));
    // What frees another setting goes first: LAN on before Bluetooth, speed "auto" before Full
    // Speed. The three settings without a value are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"lan", "speed", "full-speed", "bluetooth"}));
    At(v, S::Speed) = 1;
    At(v, S::Lan) = 0;
    names.clear();
    for (const ProfileChange& c : OrderedChanges(v)) names.push_back(ProfileSettingName(c.setting));
    // The same settings with the blocking values now go the other way round: LAN off and
    // "power-saving" come last, because after them Bluetooth and Full Speed would be refused.
    EXPECT_EQ(names, (std::vector<std::string>{"full-speed", "bluetooth", "lan", "speed"}));
}

}  // namespace
