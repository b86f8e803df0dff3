// The SMBus driver's lifecycle for real: Wine's service control manager
// installs, starts, stops and deletes the test driver (testbin/vsmbus.sys),
// whose device "\\.\vsmbus" the lifecycle opens. Messages are recorded
// instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "VsmbusService.h"
#include "panel/controls/smbus/WinDriverPlatform.h"

namespace {

using vsmbus_test::QueryVsmbus;
using vsmbus_test::RemoveVsmbus;

// Replaces the message box alone; the service and device calls stay those of the real platform, so
// the tests act on the actual service manager.
class RecordingPlatform : public smbus::WinDriverPlatform {
public:
    RecordingPlatform() : smbus::WinDriverPlatform(nullptr) {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Leaves a "vsmbus" service behind as an earlier run might have.
bool InstallVsmbus(const std::string& driverPath, bool start) {
    // The service name is known to the whole system, not just to this test's folder, which is why
    // the fixture cleans up on both sides of each test.
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return false;
    // Creating a service records the path without needing the file to exist, so a test can
    // register one that points nowhere.
    SC_HANDLE service = CreateServiceA(manager, "vsmbus", "vsmbus", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, driverPath.c_str(), nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
    // With start false, creation alone decides the result. If starting fails, the service stays
    // registered although false is returned.
    bool ok = service != nullptr && (!start || StartServiceA(service, 0, nullptr));
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return ok;
}

// Gives 0 when the device can be opened and the Windows error otherwise. The handle is closed at
// once, so the check does not keep the device in use.
DWORD DeviceOpenError() {
    HANDLE h = CreateFileA("\\\\.\\vsmbus", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return 0;
}

class SmbusServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveVsmbus();
        // A leftover service would make the install tests pass or fail for the wrong reason, so
        // the test stops here if the removal did not work.
        ASSERT_FALSE(QueryVsmbus().exists) << "a vsmbus service is left over and cannot be removed";
    }
    // Runs after a failed assertion too, so a test that stops halfway does not pass its service on
    // to the next one.
    void TearDown() override { RemoveVsmbus(); }

    std::string DriverFile() const { return folder.file("vsmbus.sys"); }

    harness::WorkDir folder;
    RecordingPlatform platform;
    // Declared last because it is built from the two members above, and so it is also destroyed
    // before them.
    smbus::SmbusDriver driver{platform, folder.path()};
};

TEST_F(SmbusServiceTest, InstallsStartsOpensAndAtTheEndRemoves) {
    ASSERT_TRUE(folder.CopyFromTestBin("vsmbus.sys"));
    driver.OpenSmbusDriver();
    // The streamed part is evaluated only when the expectation fails, and then there is a first
    // message to show; front() is not reached on an empty list.
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
    EXPECT_TRUE(platform.DeviceOpen());
    EXPECT_TRUE(QueryVsmbus().running);

    driver.RemoveSmbusDriver();
    EXPECT_FALSE(platform.DeviceOpen());
    EXPECT_FALSE(QueryVsmbus().exists);
    // The device name may go a little later than the service entry, so its absence is polled for
    // up to 5 seconds.
    EXPECT_TRUE(harness::WaitFor([] { return DeviceOpenError() == ERROR_FILE_NOT_FOUND; }, 5000));
}

TEST_F(SmbusServiceTest, DriverAlreadyRunningIsUsedAndStillRemovedAtTheEnd) {
    ASSERT_TRUE(folder.CopyFromTestBin("vsmbus.sys"));
    ASSERT_TRUE(InstallVsmbus(DriverFile(), true));
    driver.OpenSmbusDriver();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.DeviceOpen());
    // The service is removed even though the test, and not the driver object, installed and
    // started it.
    driver.RemoveSmbusDriver();
    EXPECT_FALSE(QueryVsmbus().exists);
}

TEST_F(SmbusServiceTest, ServiceLeftOverAndStoppedIsStarted) {
    ASSERT_TRUE(folder.CopyFromTestBin("vsmbus.sys"));
    ASSERT_TRUE(InstallVsmbus(DriverFile(), false));
    // Makes sure the starting point is a stopped service; otherwise this would repeat the test
    // above.
    ASSERT_FALSE(QueryVsmbus().running);
    driver.OpenSmbusDriver();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.DeviceOpen());
    EXPECT_TRUE(QueryVsmbus().running);
}

// A service left by a copy of the suite in another folder, since moved or
// removed: it is pointed at this folder's driver and started, without a box.
TEST_F(SmbusServiceTest, ServiceLeftOverPointingElsewhereIsPointedHereAndStarted) {
    ASSERT_TRUE(folder.CopyFromTestBin("vsmbus.sys"));
    harness::WorkDir elsewhere;
    // Neither the "gone" folder nor the file is created, so the service can start only once its
    // path has been changed.
    ASSERT_TRUE(InstallVsmbus(elsewhere.file("gone\\vsmbus.sys"), false));
    driver.OpenSmbusDriver();
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
    EXPECT_TRUE(platform.DeviceOpen());
    EXPECT_TRUE(QueryVsmbus().running);
    driver.RemoveSmbusDriver();
    EXPECT_FALSE(QueryVsmbus().exists);
}

TEST_F(SmbusServiceTest, MissingDriverFileNamesTheFolderAndInstallsNothing) {
    // Nothing was copied into the folder, so the lifecycle must stop at the missing file, with one
    // message and no service entry.
    driver.OpenSmbusDriver();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "Driver: vsmbus.SYS is not\n in the " + folder.path() + " directory.");
    EXPECT_FALSE(QueryVsmbus().exists);
}

TEST_F(SmbusServiceTest, FileThatIsNoDriverIsNotLeftInstalled) {
    HANDLE f = CreateFileA(DriverFile().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, "not a driver", 12, &written, nullptr);
    // The file was opened with share mode 0, so it has to be closed before anything else can read
    // it.
    CloseHandle(f);
    driver.OpenSmbusDriver();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Unable to install driver."});
    EXPECT_FALSE(platform.DeviceOpen());
    // The service entry must be gone again, or the next start would find one that points at an
    // unusable file.
    EXPECT_FALSE(QueryVsmbus().exists);
}

TEST_F(SmbusServiceTest, DriverWithoutItsDeviceReportsTheSecondOpen) {
    // The copy gets the normal driver name, so the lifecycle finds and starts it as usual and
    // fails only when it opens the device.
    ASSERT_TRUE(folder.CopyFromTestBin("vsmbus-nodevice.sys", "vsmbus.sys"));
    driver.OpenSmbusDriver();
    // The 2 is ERROR_FILE_NOT_FOUND: the service runs, but there is no device under the expected
    // name.
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Error: CreatFile Failed : 2"});
    EXPECT_TRUE(QueryVsmbus().running);  // stays until the end
    driver.RemoveSmbusDriver();
    EXPECT_FALSE(QueryVsmbus().exists);
}

}  // namespace
