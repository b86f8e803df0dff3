#include "panel/controls/smbus/SmbusDriver.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using smbus::ServiceCallResult;

// Answers the platform calls from a script and logs them in order.
class FakePlatform : public smbus::DriverPlatform {
public:
    std::deque<uint32_t> openErrors;  // per OpenDevice call; 0 = opens
    bool fileReadable = true;
    bool managerOpens = true;
    ServiceCallResult created = ServiceCallResult::Done;
    ServiceCallResult started = ServiceCallResult::Done;
    bool pointAtWorks = true;
    bool deviceOpen = false;
    std::vector<std::string> log;
    std::vector<std::string> messages;

    std::unique_ptr<smbus::ServiceManager> OpenServiceManager() override {
        log.push_back("manager");
        if (!managerOpens) return nullptr;
        return std::make_unique<Manager>(*this);
    }
    bool OpenDevice(uint32_t& error) override {
        const uint32_t e = openErrors.empty() ? 0 : openErrors.front();
        if (!openErrors.empty()) openErrors.pop_front();
        log.push_back("open device");
        if (e != 0) {
            error = e;
            return false;
        }
        deviceOpen = true;
        return true;
    }
    bool DeviceOpen() const override { return deviceOpen; }
    void CloseDevice() override {
        if (deviceOpen) log.push_back("close device");
        deviceOpen = false;
    }
    bool FileReadable(const std::string& path) override {
        log.push_back("check " + path);
        return fileReadable;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

private:
    class Manager : public smbus::ServiceManager {
    public:
        explicit Manager(FakePlatform& p) : p_(p) {}
        ~Manager() override { p_.log.push_back("close manager"); }
        ServiceCallResult Create(const char* name, const char* path) override {
            p_.log.push_back(std::string("create ") + name + " " + path);
            return p_.created;
        }
        bool PointAt(const char* name, const char* path) override {
            p_.log.push_back(std::string("point ") + name + " at " + path);
            return p_.pointAtWorks;
        }
        ServiceCallResult Start(const char* name) override {
            p_.log.push_back(std::string("start ") + name);
            return p_.started;
        }
        void Stop(const char* name) override { p_.log.push_back(std::string("stop ") + name); }
        void Delete(const char* name) override { p_.log.push_back(std::string("delete ") + name); }

    private:
        FakePlatform& p_;
    };
};

constexpr const char* kFolder = "C:\\Program Files\\Tav";
const std::string kDriverFile = std::string(kFolder) + "\\vsmbus.sys";
const std::vector<std::string> kInstall = {"manager", "create vsmbus " + kDriverFile, "start vsmbus",
                                           "close manager"};
const std::vector<std::string> kReinstall = {"manager", "create vsmbus " + kDriverFile,
                                             "point vsmbus at " + kDriverFile, "start vsmbus", "close manager"};
const std::vector<std::string> kRemove = {"manager", "stop vsmbus", "delete vsmbus", "close manager"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct StartCase {
    const char* name;
    std::deque<uint32_t> openErrors;
    bool fileReadable;
    bool managerOpens;
    ServiceCallResult created;
    ServiceCallResult started;
    std::vector<std::string> log;
    std::vector<std::string> messages;
    bool deviceOpen;
};

TEST(SmbusDriver, StartUpCases) {
    const std::string check = "check " + kDriverFile;
    const StartCase cases[] = {
        {"already installed and running: no service call", {0}, true, true, ServiceCallResult::Done,
         ServiceCallResult::Done, {"open device"}, {}, true},
        {"not installed: installed, started, opened", {2, 0}, true, true, ServiceCallResult::Done,
         ServiceCallResult::Done, Join({{"open device", check}, kInstall, {"open device"}}), {}, true},
        {"left over and stopped (perhaps from another folder): pointed at this driver, started", {2, 0},
         true, true, ServiceCallResult::AlreadyExists, ServiceCallResult::Done,
         Join({{"open device", check}, kReinstall, {"open device"}}), {}, true},
        {"running but its device did not open the first time", {2, 0}, true, true,
         ServiceCallResult::AlreadyExists, ServiceCallResult::AlreadyRunning,
         Join({{"open device", check}, kReinstall, {"open device"}}), {}, true},
        {"another open error: nothing installed", {5}, true, true, ServiceCallResult::Done,
         ServiceCallResult::Done, {"open device"}, {"CreateFile failed!  ERROR_FILE_NOT_FOUND = 5"}, false},
        {"driver file missing: names the program folder", {2}, false, true, ServiceCallResult::Done,
         ServiceCallResult::Done, {"open device", check},
         {"Driver: vsmbus.SYS is not\n in the C:\\Program Files\\Tav directory."}, false},
        {"creation fails: removed again", {2}, true, true, ServiceCallResult::Failed,
         ServiceCallResult::Done,
         Join({{"open device", check, "manager", "create vsmbus " + kDriverFile, "close manager"}, kRemove}),
         {"Unable to install driver."}, false},
        {"start fails: removed again", {2}, true, true, ServiceCallResult::Done, ServiceCallResult::Failed,
         Join({{"open device", check}, kInstall, kRemove}), {"Unable to install driver."}, false},
        {"no service manager", {2}, true, false, ServiceCallResult::Done, ServiceCallResult::Done,
         {"open device", check, "manager", "manager"}, {"Unable to install driver."}, false},
        {"installed but the device does not open", {2, 31}, true, true, ServiceCallResult::Done,
         ServiceCallResult::Done, Join({{"open device", check}, kInstall, {"open device"}}),
         {"Error: CreatFile Failed : 31"}, false},
    };
    for (const StartCase& c : cases) {
        FakePlatform platform;
        platform.openErrors = c.openErrors;
        platform.fileReadable = c.fileReadable;
        platform.managerOpens = c.managerOpens;
        platform.created = c.created;
        platform.started = c.started;
        smbus::SmbusDriver driver(platform, kFolder);
        driver.OpenSmbusDriver();
        EXPECT_EQ(platform.log, c.log) << c.name;
        EXPECT_EQ(platform.messages, c.messages) << c.name;
        EXPECT_EQ(platform.deviceOpen, c.deviceOpen) << c.name;
    }
}

TEST(SmbusDriver, ALeftOverServiceThatCannotBePointedHereIsNotStarted) {
    FakePlatform platform;
    platform.openErrors = {2};
    platform.created = ServiceCallResult::AlreadyExists;
    platform.pointAtWorks = false;
    smbus::SmbusDriver driver(platform, kFolder);
    driver.OpenSmbusDriver();
    EXPECT_EQ(platform.log, Join({{"open device", "check " + kDriverFile, "manager", "create vsmbus " + kDriverFile,
                                   "point vsmbus at " + kDriverFile, "close manager"},
                                  kRemove}));
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"Unable to install driver."}));
    EXPECT_FALSE(platform.deviceOpen);
}

TEST(SmbusDriver, UnknownProgramFolderInstallsNothing) {
    FakePlatform platform;
    platform.openErrors = {2};
    platform.fileReadable = true;
    smbus::SmbusDriver driver(platform, "");
    driver.OpenSmbusDriver();
    EXPECT_EQ(platform.log, (std::vector<std::string>{"open device"}));
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"Driver: vsmbus.SYS is not\n in the  directory."}));
}

TEST(SmbusDriver, StartUpClosesAnOpenHandleFirst) {
    FakePlatform platform;
    platform.deviceOpen = true;
    smbus::SmbusDriver driver(platform, kFolder);
    driver.OpenSmbusDriver();
    EXPECT_EQ(platform.log, (std::vector<std::string>{"close device", "open device"}));
}

TEST(SmbusDriver, RemovalStopsAndDeletesEvenWhenThisRunInstalledNothing) {
    for (bool open : {true, false}) {
        FakePlatform platform;
        platform.deviceOpen = open;
        smbus::SmbusDriver driver(platform, kFolder);
        driver.RemoveSmbusDriver();
        EXPECT_EQ(platform.log, open ? Join({{"close device"}, kRemove}) : kRemove);
        EXPECT_FALSE(platform.deviceOpen);
        EXPECT_TRUE(platform.messages.empty());
    }
}

TEST(SmbusDriver, ManageDriverServiceRefusesBadArguments) {
    FakePlatform platform;
    EXPECT_FALSE(smbus::ManageDriverService(platform, nullptr, "x.sys", 1));
    EXPECT_FALSE(smbus::ManageDriverService(platform, "", "x.sys", 1));
    EXPECT_FALSE(smbus::ManageDriverService(platform, "vsmbus", nullptr, 2));
    EXPECT_FALSE(smbus::ManageDriverService(platform, "vsmbus", "", 2));
    EXPECT_FALSE(smbus::ManageDriverService(platform, "vsmbus", "x.sys", 0));
    EXPECT_FALSE(smbus::ManageDriverService(platform, "vsmbus", "x.sys", 3));
    EXPECT_TRUE(platform.log.empty());
    platform.managerOpens = false;
    EXPECT_FALSE(smbus::ManageDriverService(platform, "vsmbus", "x.sys", 2));
}

}  // namespace
