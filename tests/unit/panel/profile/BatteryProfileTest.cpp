// "TavWinBat.dat": its lines read one by one, files the panel must not
// trust read as "leave all" and kept beside, and saves that replace the
// whole file or nothing.
#include <gtest/gtest.h>

#include "panel/profile/BatteryProfileStore.h"
#include "tests/support/MemoryFileSystem.h"

using namespace panel;

namespace {

// Checks the text form of a battery profile and the store that keeps it in a file. The parsing
// tests hand strings to ParseBatteryProfile and look at whether the text was damaged, what was set
// and which lines were kept as they stood, with FormatBatteryProfile checked as its inverse. The
// store tests share one in-memory file system with the store, so a test can plant a file, make a
// step fail and read what is left. Each of them calls Load before Save, because what Save does
// with the old file depends on how that reading went.
struct LineCase {
    const char* line;
    ProfileSetting setting;
    // nullopt is what "leave" reads as. Switches read as 0 or 1 and brightness as its percent, so
    // "speed=Power-Saving" gives 1 and "brightness=100%" gives 100.
    std::optional<int> target;
};

// One line each, in the file as a person may write it.
const LineCase kLines[] = {
    {"brightness=40", ProfileSetting::Brightness, 40},
    {"brightness=0", ProfileSetting::Brightness, 0},
    {"brightness=100%", ProfileSetting::Brightness, 100},
    {"  Brightness = 7 ", ProfileSetting::Brightness, 7},
    {"brightness=leave", ProfileSetting::Brightness, std::nullopt},
    {"speed=auto", ProfileSetting::Speed, 0},
    {"speed=Power-Saving", ProfileSetting::Speed, 1},
    {"full-speed=off", ProfileSetting::FullSpeed, 0},
    {"lan=on", ProfileSetting::Lan, 1},
    {"bluetooth=OFF", ProfileSetting::Bluetooth, 0},
    {"camera=off", ProfileSetting::Camera, 0},
    {"wan=off\r", ProfileSetting::Wan, 0},
    {"wan=LEAVE", ProfileSetting::Wan, std::nullopt},
};

TEST(BatteryProfileFile, EachLineSetsItsSettingOnly) {
    for (const LineCase& c : kLines) {
        // The rows carry no line feed of their own. Adding it here turns "wan=off\r" into a line
        // ended by CR LF, whose CR must not count as part of the value.
        const ProfileReading r = ParseBatteryProfile(std::string(c.line) + "\n");
        EXPECT_FALSE(r.damaged) << c.line;
        // Every setting is looked at, not just the named one, so a line that also set a neighbour
        // would fail. For a "leave" row all of them must be empty.
        for (ProfileSetting s : kProfileSettings)
            EXPECT_EQ(At(r.profile.targets, s), s == c.setting ? c.target : std::nullopt) << c.line;
        EXPECT_TRUE(r.profile.otherLines.empty()) << c.line;
        EXPECT_FALSE(r.profile.applied);
    }
}

TEST(BatteryProfileFile, UnknownLinesAreKeptInOrder) {
    // "brightness" without an equals sign is only an unknown line and is kept, while "brightness="
    // with nothing after it damages the whole file (see the damaged table). Empty lines are kept
    // too.
    const ProfileReading r = ParseBatteryProfile(
        "; my profile\r\nwan=off\r\n\r\nvolume=20\r\nbrightness\r\nmains.volume=3\r\n");
    ASSERT_FALSE(r.damaged);
    // An optional equals a number only when it holds one, so this also proves that the target is
    // set.
    EXPECT_EQ(At(r.profile.targets, ProfileSetting::Wan), 0);
    EXPECT_EQ(r.profile.otherLines,
              (std::vector<std::string>{"; my profile", "", "volume=20", "brightness", "mains.volume=3"}));
    const std::string text = FormatBatteryProfile(r.profile);
    EXPECT_NE(text.find("wan=off\r\n"), std::string::npos);
    // A setting the file did not name is written out as "leave", so a saved file lists it all the
    // same.
    EXPECT_NE(text.find("brightness=leave\r\n"), std::string::npos);
    // The searched text begins with the line end before the comment, so the kept lines must follow
    // as one block, each on its own line, although "wan=off" stood between them when read.
    EXPECT_NE(text.find("\r\n; my profile\r\n\r\nvolume=20\r\nbrightness\r\nmains.volume=3\r\n"),
              std::string::npos);
}

TEST(BatteryProfileFile, RememberedValuesReadBackAsWritten) {
    BatteryProfile p;
    At(p.targets, ProfileSetting::Brightness) = 30;
    At(p.targets, ProfileSetting::Speed) = 1;
    At(p.mains, ProfileSetting::Brightness) = 70;
    At(p.battery, ProfileSetting::Brightness) = 30;
    At(p.mains, ProfileSetting::Speed) = 0;
    At(p.battery, ProfileSetting::Speed) = 1;
    p.applied = true;
    p.otherLines = {"x=y"};
    const std::string text = FormatBatteryProfile(p);
    // The whole text is compared, which fixes the order: targets, the applied line, the remembered
    // pairs setting by setting, then the kept lines. Settings with nothing remembered get no mains
    // or battery line.
    EXPECT_EQ(text,
              "brightness=30\r\nspeed=power-saving\r\nfull-speed=leave\r\nlan=leave\r\n"
              "bluetooth=leave\r\ncamera=leave\r\nwan=leave\r\napplied=yes\r\n"
              "mains.brightness=70\r\nbattery.brightness=30\r\nmains.speed=auto\r\n"
              "battery.speed=power-saving\r\nx=y\r\n");
    const ProfileReading r = ParseBatteryProfile(text);
    ASSERT_FALSE(r.damaged);
    EXPECT_EQ(r.profile.targets, p.targets);
    EXPECT_EQ(r.profile.mains, p.mains);
    EXPECT_EQ(r.profile.battery, p.battery);
    EXPECT_TRUE(r.profile.applied);
    EXPECT_EQ(r.profile.otherLines, p.otherLines);
}

// Files the panel cannot trust: every setting is left as it is, nothing
// remembered, nothing in force.
TEST(BatteryProfileFile, DamagedFilesReadAsLeaveAll) {
    // Values just outside the range, words a setting does not take, and a setting named twice,
    // even if the first says "leave". The text with a NUL needs its length of 16 (8 + 1 + 7), or
    // the string would end at the NUL and be a good file. The last three rows each pass a size
    // limit.
    const std::string kDamaged[] = {
        "brightness=101\n",
        "brightness=-1\n",
        "brightness=4x\n",
        "brightness=\n",
        "speed=fast\n",
        "wan=1\n",
        "wan=off\nwan=on\n",
        "wan=leave\nwan=off\n",
        "applied=maybe\n",
        "applied=yes\napplied=no\n",
        "mains.lan=2\n",
        "battery.camera=\n",
        std::string("wan=off\n\0lan=on\n", 16),
        "wan=off\n" + std::string(kProfileLineMax + 1, 'x') + "\n",
        std::string(kProfileFileMax + 1, '\n'),
        std::string(kProfileOtherLinesMax / 2 + 1, '\n'),
    };
    for (const std::string& text : kDamaged) {
        const ProfileReading r = ParseBatteryProfile(text);
        // Some rows are as long as the size limits, so only the first 40 characters go into the
        // message.
        EXPECT_TRUE(r.damaged) << text.substr(0, 40);
        for (ProfileSetting s : kProfileSettings) {
            // Several rows hold a good "wan=off" before the bad part, so this also shows that
            // nothing read before the damage is kept.
            EXPECT_FALSE(At(r.profile.targets, s));
            EXPECT_FALSE(At(r.profile.mains, s));
        }
        EXPECT_FALSE(r.profile.applied);
        EXPECT_TRUE(r.profile.otherLines.empty());
    }
}

TEST(BatteryProfileFile, EmptyOrMissingFileLeavesAll) {
    const ProfileReading r = ParseBatteryProfile("");
    // An empty text and a damaged one both give no targets; only this flag tells them apart.
    EXPECT_FALSE(r.damaged);
    for (ProfileSetting s : kProfileSettings) EXPECT_FALSE(At(r.profile.targets, s));
}

class BatteryProfileStoreTest : public ::testing::Test {
protected:
    std::string File(const char* name) const {
        const auto f = files.files.find(name);
        return f == files.files.end() ? "<none>" : std::string(f->second.begin(), f->second.end());
    }
    void Put(const char* name, const std::string& text) { files.files[name].assign(text.begin(), text.end()); }
    BatteryProfile WanOff() const {
        BatteryProfile p;
        At(p.targets, ProfileSetting::Wan) = 0;
        return p;
    }

    // Declared before the store, which is built on it: members are built in this order and
    // destroyed in reverse.
    tavtest::MemoryFileSystem files;
    BatteryProfileStore store{files};
};

TEST_F(BatteryProfileStoreTest, SaveReplacesTheWholeFileThroughAFileOfItsOwn) {
    Put(kBatteryProfileFileName, "camera=off\r\nnote=kept\r\n");
    ASSERT_TRUE(store.Load());
    BatteryProfile p = store.profile();
    At(p.targets, ProfileSetting::Wan) = 0;
    ASSERT_TRUE(store.Save(p));
    EXPECT_GE(files.commits, 1) << "on the disk before it moves";
    EXPECT_EQ(File(kBatteryProfileFileName), FormatBatteryProfile(p));
    EXPECT_NE(File(kBatteryProfileFileName).find("camera=off\r\n"), std::string::npos);
    EXPECT_NE(File(kBatteryProfileFileName).find("note=kept\r\n"), std::string::npos);
    EXPECT_TRUE(files.NoTemporaryFiles());
}

TEST_F(BatteryProfileStoreTest, AFailedWriteOrMoveLeavesTheOldFileWhole) {
    Put(kBatteryProfileFileName, "camera=off\r\n");
    ASSERT_TRUE(store.Load());
    // The write, the commit and the replace fail in turn, one at a time, and after each the old
    // file must still be there byte for byte.
    files.writesFail = true;
    files.shortWriteBytes = 3;
    EXPECT_FALSE(store.Save(WanOff()));
    EXPECT_EQ(File(kBatteryProfileFileName), "camera=off\r\n");
    files.writesFail = false;
    files.commitsFail = true;
    EXPECT_FALSE(store.Save(WanOff()));
    EXPECT_EQ(File(kBatteryProfileFileName), "camera=off\r\n");
    files.commitsFail = false;
    files.replaceFails = true;
    EXPECT_FALSE(store.Save(WanOff()));
    EXPECT_EQ(File(kBatteryProfileFileName), "camera=off\r\n");
    // The profile is kept and the next save writes it.
    EXPECT_EQ(At(store.profile().targets, ProfileSetting::Wan), 0);
    files.replaceFails = false;
    EXPECT_TRUE(store.Save(store.profile()));
    // The old "camera=off" is gone: a save writes the profile it is given and merges nothing from
    // the file.
    EXPECT_EQ(File(kBatteryProfileFileName), FormatBatteryProfile(WanOff()));
}

TEST_F(BatteryProfileStoreTest, ADamagedFileIsKeptBesideBeforeItIsWrittenOver) {
    Put(kBatteryProfileFileName, "wan=maybe\r\n");
    // Load returns true for a damaged file as well; it returns false when the file could not be
    // read, as with the held file below.
    ASSERT_TRUE(store.Load());
    EXPECT_FALSE(At(store.profile().targets, ProfileSetting::Wan));
    EXPECT_EQ(File(kBatteryProfileBadFileName), "<none>") << "reading writes nothing";
    ASSERT_TRUE(store.Save(WanOff()));
    EXPECT_EQ(File(kBatteryProfileBadFileName), "wan=maybe\r\n");
    EXPECT_EQ(File(kBatteryProfileFileName), FormatBatteryProfile(WanOff()));
    // Copied once: a later damaged copy is not made from the good file.
    Put(kBatteryProfileBadFileName, "older");
    ASSERT_TRUE(store.Save(WanOff()));
    EXPECT_EQ(File(kBatteryProfileBadFileName), "older");
}

TEST_F(BatteryProfileStoreTest, AHeldFileIsNeitherTakenAsEmptyNorWrittenOver) {
    Put(kBatteryProfileFileName, "wan=off\r\n");
    // Held for one attempt: Load meets it and fails, while the reading done inside the next Save
    // gets through.
    files.held[kBatteryProfileFileName] = 1;
    EXPECT_FALSE(store.Load());
    // Writing this empty profile would wipe out the user's "wan=off". The false result tells the
    // caller to start again from the store's profile.
    EXPECT_FALSE(store.Save(BatteryProfile{}));
    EXPECT_EQ(File(kBatteryProfileFileName), "wan=off\r\n");
    // That save read it instead: the store holds the user's profile now.
    EXPECT_EQ(At(store.profile().targets, ProfileSetting::Wan), 0);
    BatteryProfile p = store.profile();
    At(p.targets, ProfileSetting::Camera) = 0;
    EXPECT_TRUE(store.Save(p));
    EXPECT_EQ(File(kBatteryProfileFileName), FormatBatteryProfile(p));
}

TEST_F(BatteryProfileStoreTest, NoFileLeavesAllAndWritesNothing) {
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(File(kBatteryProfileFileName), "<none>");
    for (ProfileSetting s : kProfileSettings) EXPECT_FALSE(At(store.profile().targets, s));
}

}  // namespace
