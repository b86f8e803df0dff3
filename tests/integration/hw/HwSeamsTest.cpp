// The Win32 pieces of the panel's hardware controls and the shutdown
// privilege holder, under Wine: the real system calls behind each seam
// answer as the portable logic expects.
#include <windows.h>

#include <dbt.h>
#include <iphlpapi.h>
#include <powrprof.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "common/PowerActions.h"
#include "panel/controls/mixer/WinMixerDevice.h"
#include "panel/controls/radios/DeviceNotifications.h"
#include "panel/controls/radios/DisplayPower.h"
#include "panel/controls/radios/WinAdapterSource.h"
#include "panel/controls/radios/LanSwitch.h"
#include "panel/controls/speed/SpeedControls.h"
#include "panel/controls/speed/WinPowerSchemes.h"
#include "tests/unit/panel/controls/RecordingHost.h"
#include "panel/res/resource.h"

namespace {

// Closes message boxes titled "Error" that belong to a process and keeps
// their texts.
class ErrorBoxWatcher {
public:
    // The thread starts inside the initializer list, which is sound only because thread_ is the
    // last member declared: pid_, stop_, last_, mutex_ and texts_ are already built when Run first
    // reads them.
    explicit ErrorBoxWatcher(DWORD pid) : pid_(pid), thread_([this] { Run(); }) {}
    // Ends the loop and waits for it, so Run never touches destroyed members. The wait is normally
    // one 20 ms sleep plus one window search. Texts must be fetched before this point.
    ~ErrorBoxWatcher() {
        stop_ = true;
        thread_.join();
    }
    // Returns a copy made under the lock, since Run may be appending from its own thread at the
    // same time.
    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    // Polls about every 20 ms for a visible "Error" window of the process, stores its text and
    // then dismisses it. A message box blocks the thread that opened it, so without this a test
    // expecting no box would hang instead of failing.
    void Run() {
        // Bounded: the watcher never outlives ten minutes of a hung test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            HWND found = harness::FindProcessWindow(
                pid_, [](HWND wnd) { return IsWindowVisible(wnd) && harness::WindowTitle(wnd) == "Error"; });
            // The OK below is only posted, so the same box can still be on screen at the next
            // poll. Comparing with the last handle keeps it from being recorded twice, while a
            // later box with the same text but another handle still counts.
            if (found && found != last_) {
                char text[256] = {};
                // 0xFFFF is the control id Windows gives the static text of a message box. Texts
                // longer than 255 characters are cut to fit the buffer.
                GetDlgItemTextA(found, 0xFFFF, text, sizeof text);
                {
                    // The lock covers the append alone, so texts() never waits for the window
                    // search or the sleep.
                    std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(text);
                }
                last_ = found;
                // Posted rather than sent, so the watcher does not wait for the thread that owns
                // the box. The text has been stored by now, because the box may vanish as soon as
                // this is handled.
                PostMessageA(found, WM_COMMAND, IDOK, 0);
            }
            Sleep(20);
        }
    }
    DWORD pid_;
    std::atomic<bool> stop_{false};
    HWND last_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};

// Asks the token of the test process whether the privilege is enabled, not merely present. False
// also covers a token that cannot be opened and a check that fails, so a false result alone does
// not prove that the privilege was switched off.
bool ShutdownPrivilegeEnabled() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    LUID luid{};
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid);
    PRIVILEGE_SET set{};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    set.Privilege[0].Luid = luid;
    BOOL enabled = FALSE;
    // The return value says whether the check could be made and the out parameter holds its
    // answer, so both are needed for a true result.
    const BOOL ok = PrivilegeCheck(token, &set, &enabled);
    CloseHandle(token);
    return ok && enabled;
}

// The code is printed as eight upper-case hex digits padded with zeros, so 5 becomes 0x00000005.
// The last value has its top bit set and must still print as an unsigned number.
TEST(PowerActions, ErrorText) {
    EXPECT_EQ(CPowerActions::ErrorText(0x514), "The operation failed with error 0x00000514.");
    EXPECT_EQ(CPowerActions::ErrorText(5), "The operation failed with error 0x00000005.");
    EXPECT_EQ(CPowerActions::ErrorText(0xC0000022u), "The operation failed with error 0xC0000022.");
}

// The inner scope matters: the holder's destructor has to run before the final privilege check,
// which expects the privilege to be off again. The watcher is created first so that it covers both
// the constructor and the destructor.
TEST(PowerActions, PrivilegeIsOnForTheHolderLifeWithoutABox) {
    ErrorBoxWatcher boxes(GetCurrentProcessId());
    {
        CPowerActions holder;
        EXPECT_TRUE(ShutdownPrivilegeEnabled());
        EXPECT_TRUE(holder.SetShutdownPrivilege(true));
    }
    EXPECT_FALSE(ShutdownPrivilegeEnabled());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

TEST(PowerActions, HolderInItsOwnProcess) {
    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromTestBin("hw_privilege_probe.exe"));
    harness::ChildProcess probe;
    ASSERT_TRUE(probe.Start(dir.file("hw_privilege_probe.exe"), dir.path()));
    // Created after the start because it needs the process id. It closes any box the probe shows,
    // which would otherwise hold the probe until the 20 second wait runs out.
    ErrorBoxWatcher boxes(probe.pid());
    DWORD code = 0;
    ASSERT_TRUE(probe.WaitExit(20000, &code));
    // 0x101 is the exit code expected with the privilege available; the restricted token test
    // below expects 0x100 when it is missing.
    EXPECT_EQ(code, 0x101u);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

// Starts the probe with a token from which the shutdown privilege has been deleted. Systems that
// cannot make or use such a token skip the test, since nothing about the holder could be learned
// there.
TEST(PowerActions, TokenWithoutThePrivilegeShowsTheBoxAtStartAndAtExit) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(),
                                 TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_QUERY, &token));
    LUID_AND_ATTRIBUTES drop{};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &drop.Luid));
    HANDLE restricted = nullptr;
    // The 1 and &drop name a single privilege to delete. No groups are disabled and no restricting
    // identifiers are added, so the probe differs from a normal run in this privilege only.
    const BOOL made = CreateRestrictedToken(token, 0, 0, nullptr, 1, &drop, 0, nullptr, &restricted);
    CloseHandle(token);
    if (!made) GTEST_SKIP() << "no restricted tokens here, error " << GetLastError();

    harness::WorkDir dir;
    ASSERT_TRUE(dir.CopyFromTestBin("hw_privilege_probe.exe"));
    std::string exe = dir.file("hw_privilege_probe.exe");
    // The command line parameter is a non-const pointer, so it gets a writable, zero-terminated
    // copy instead of the string's own buffer.
    std::vector<char> commandLine(exe.begin(), exe.end());
    commandLine.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessAsUserA(restricted, exe.c_str(), commandLine.data(), nullptr,
                                              nullptr, FALSE, 0, nullptr, dir.path().c_str(), &si,
                                              &pi);
    CloseHandle(restricted);
    if (!started) GTEST_SKIP() << "cannot start with a restricted token, error " << GetLastError();
    std::vector<std::string> texts;
    DWORD code = 0;
    {
        ErrorBoxWatcher boxes(pi.dwProcessId);
        // The watcher must be alive during this wait, as the probe cannot finish while one of its
        // boxes is open. A probe that hangs anyway is terminated, so it does not stay behind after
        // the test.
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9);
        GetExitCodeProcess(pi.hProcess, &code);
        texts = boxes.texts();
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Tested before the expectations: if the probe reports the privilege as available, the
    // restriction had no effect and no boxes are due.
    if (code == 0x101u) GTEST_SKIP() << "the restricted token still holds the privilege here";
    EXPECT_EQ(code, 0x100u);
    // 0x514 is ERROR_NOT_ALL_ASSIGNED, the error Windows gives when a token lacks a privilege it
    // was asked to adjust. Two equal entries are required, so a single box would fail the test.
    EXPECT_EQ(texts, (std::vector<std::string>{"The operation failed with error 0x00000514.",
                                               "The operation failed with error 0x00000514."}));
}

// The expected result depends on the machine, so the test first asks the system directly for
// scheme 1 and then requires the wrapper to agree. An unreadable scheme must give "?E"; for a
// readable one, any of three status texts is accepted.
TEST(PowerSchemes, OutcomeAgreesWithTheSystemsAnswers) {
    MACHINE_PROCESSOR_POWER_POLICY policy{};
    const bool readable = ReadProcessorPwrScheme(1, &policy) != FALSE;
    panel::RecordingHost host;
    panel::WinPowerSchemes schemes;
    panel::ProcessorPolicyRecord record;
    EXPECT_EQ(schemes.ReadProcessorScheme(1, record), readable);
    const panel::ThrottleOutcome outcome = panel::SpeedControls(host).EnsureAdaptiveThrottle(schemes);
    const std::string text = host.texts[IDC_THROTTLE_STATUS];
    if (!readable) {
        EXPECT_EQ(outcome, panel::ThrottleOutcome::ReadFailed);
        EXPECT_EQ(text, "?E");
    } else {
        EXPECT_TRUE(text == "RO" || text == "XO" || text == "RE") << text;
    }
    std::printf("power scheme 1: %s\n", text.c_str());
}

TEST(IpHelper, AdapterListMatchesTheSystemsAnswer) {
    ULONG size = 0;
    GetAdaptersInfo(nullptr, &size);
    // The division rounds down, so one record is added: a need of 2.5 records gives 3. It also
    // leaves one element when the first call reports size 0, so data() points at real storage.
    std::vector<IP_ADAPTER_INFO> direct(size / sizeof(IP_ADAPTER_INFO) + 1);
    size = static_cast<ULONG>(direct.size() * sizeof(IP_ADAPTER_INFO));
    const DWORD result = GetAdaptersInfo(direct.data(), &size);

    panel::WinAdapterSource source;
    std::vector<panel::AdapterAddress> adapters;
    const bool ok = source.ReadAdapters(adapters);
    EXPECT_EQ(ok, result == NO_ERROR);
    std::size_t n = 0;
    if (result == NO_ERROR) {
        for (const IP_ADAPTER_INFO* a = direct.data(); a; a = a->Next, ++n) {
            // The source is expected to stop at five adapters. With seven in the system, n ends at
            // 5 and the size check below requires exactly five; if the query failed, n stays 0 and
            // the list must be empty.
            if (n == 5) break;
            ASSERT_LT(n, adapters.size());
            EXPECT_EQ(adapters[n].description, a->Description);
            EXPECT_EQ(adapters[n].ipAddress, a->IpAddressList.IpAddress.String);
            EXPECT_EQ(adapters[n].ipMask, a->IpAddressList.IpMask.String);
        }
    }
    EXPECT_EQ(adapters.size(), n);
    std::printf("%u adapters read\n", static_cast<unsigned>(adapters.size()));
}

// Works with or without sound hardware: no devices must give status "0" and no handle, an opened
// device gives the device count and a handle. Status "x" is accepted without checking the handle.
TEST(Mixer, OpensDeviceZeroOrReportsNone) {
    harness::RecordingWindow window("hw mixer callback");
    panel::WinMixerDevice mixer(window.hwnd());
    panel::RecordingHost host;
    panel::MixerReader reader(host, mixer);
    reader.InitMixer();
    const unsigned count = mixerGetNumDevs();
    const std::string status = host.texts[IDC_MIXER_STATUS];
    if (count == 0) {
        EXPECT_EQ(status, "0");
        EXPECT_FALSE(mixer.HasHandle());
    } else if (status != "x") {
        EXPECT_EQ(status, std::to_string(count));
        EXPECT_TRUE(mixer.HasHandle());
    }
    EXPECT_LE(host.state.volumePercent, 100u);
    EXPECT_LE(host.state.muted, 1u);
    // A notice for another handle is ignored.
    reader.OnMixerControlChange(mixer.Handle() + 4, reader.volumeControl().id);
    reader.CloseMixer();
    EXPECT_FALSE(mixer.HasHandle());
    std::printf("mixer: %u devices, status %s, volume %u%%, muted %u\n", count, status.c_str(),
                host.state.volumePercent, host.state.muted);
}

// A device-interface record as the system hands it over.
struct InterfaceRecord {
    std::vector<unsigned char> bytes;
    // The buffer is sized from the offset of the name, not from sizeof, because the structure
    // already contains the first name character and padding. With the name at offset 28, a
    // 25-character name takes 28 + 25 + 1 = 54 bytes.
    InterfaceRecord(const std::string& name, DWORD type = DBT_DEVTYP_DEVICEINTERFACE) {
        const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
        bytes.assign(nameOffset + name.size() + 1, 0);
        auto* r = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(bytes.data());
        r->dbcc_size = static_cast<DWORD>(bytes.size());
        r->dbcc_devicetype = type;
        std::memcpy(bytes.data() + nameOffset, name.c_str(), name.size() + 1);
    }
    // Points into bytes, so the record must outlive the call that receives it.
    LPARAM lparam() { return reinterpret_cast<LPARAM>(bytes.data()); }
};

// The second call must again return 2, so registering twice neither fails nor adds up to 4.
TEST(DeviceNotifications, RegistersBothInterfaceClasses) {
    harness::RecordingWindow window("hw device window");
    panel::DeviceNotifications notifications;
    EXPECT_EQ(notifications.RegisterDeviceNotifications(window.hwnd()), 2);
    EXPECT_EQ(notifications.RegisterDeviceNotifications(window.hwnd()), 2);
}

// Each case uses the same record layout and name, so only the event and the device type decide the
// result. The two calls at the end pass a null record, which must be refused even for an arrival.
TEST(DeviceNotifications, DecodesOnlyInterfaceArrivalAndRemoval) {
    const std::string adapter =
        "\\\\?\\SD#VID_02DF&PID_9103#5&1a2b&0#{ad498944-762f-11d0-8dcb-00c04fc3358c}";
    struct Case {
        const char* name;
        WPARAM event;
        DWORD type;
        bool decoded;
        panel::DeviceInterfaceEvent expected;
    } cases[] = {
        {"arrival", DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, true,
         panel::DeviceInterfaceEvent::Arrival},
        {"removal", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, true,
         panel::DeviceInterfaceEvent::RemovalComplete},
        {"remove pending", DBT_DEVICEREMOVEPENDING, DBT_DEVTYP_DEVICEINTERFACE, false, {}},
        {"query remove", DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_DEVICEINTERFACE, false, {}},
        {"volume arrival", DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, false, {}},
        {"handle removal", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_HANDLE, false, {}},
    };
    for (const Case& c : cases) {
        InterfaceRecord record(adapter, c.type);
        panel::DeviceInterfaceEvent event{};
        std::string name;
        EXPECT_EQ(panel::DecodeDeviceChange(c.event, record.lparam(), event, name), c.decoded)
            << c.name;
        if (c.decoded) {
            EXPECT_EQ(event, c.expected) << c.name;
            EXPECT_EQ(name, adapter) << c.name;
        }
    }
    panel::DeviceInterfaceEvent event{};
    std::string name;
    EXPECT_FALSE(panel::DecodeDeviceChange(DBT_DEVNODES_CHANGED, 0, event, name));
    EXPECT_FALSE(panel::DecodeDeviceChange(DBT_DEVICEARRIVAL, 0, event, name));
}

TEST(DeviceNotifications, NameIsReadWithinTheRecordsSize) {
    InterfaceRecord record("SD#VID_02DF&PID_9103#TAIL");
    auto* r = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(record.bytes.data());
    // The record claims to end four characters into the name, without a zero.
    r->dbcc_size = static_cast<DWORD>(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + 4);
    panel::DeviceInterfaceEvent event{};
    std::string name;
    ASSERT_TRUE(panel::DecodeDeviceChange(DBT_DEVICEARRIVAL, record.lparam(), event, name));
    EXPECT_EQ(name, "SD#V");
    // A size that does not even reach the name.
    r->dbcc_size = 8;
    EXPECT_FALSE(panel::DecodeDeviceChange(DBT_DEVICEARRIVAL, record.lparam(), event, name));
}

TEST(DeviceNotifications, AdapterEventsReachTheLan) {
    // Succeeds with an empty list, which keeps the real network adapters of the machine out of the
    // result.
    struct NoAdapters : panel::AdapterSource {
        bool ReadAdapters(std::vector<panel::AdapterAddress>& out) override {
            out.clear();
            return true;
        }
    } adapters;
    panel::RecordingHost host;
    host.state.lanPower = panel::WithSetFlag(0);
    panel::LanSwitch lan(host, adapters);
    // The ids are in lower case here, unlike in the decoding tests, so recognising the adapter
    // must not depend on case.
    InterfaceRecord adapter("\\\\?\\sd#vid_02df&pid_9103#5&1a2b&0#{ad498944-762f-11d0-8dcb-00c04fc3358c}");
    panel::HandleDeviceChange(DBT_DEVICEARRIVAL, adapter.lparam(), lan);
    EXPECT_EQ(host.texts[IDC_LAN_ADAPTER_EVENT], "la");
    EXPECT_EQ(host.texts[IDC_LAN_DEVCON_STATUS], "X");
    InterfaceRecord usb("\\\\?\\USB#VID_046D&PID_C52B#6&2a&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    // Discards what the adapter's arrival recorded, so the check below sees only what the USB
    // removal causes, which must be nothing.
    host.Take();
    panel::HandleDeviceChange(DBT_DEVICEREMOVECOMPLETE, usb.lparam(), lan);
    EXPECT_EQ(host.Take(), std::vector<std::string>{});
}

// A window that records WM_SYSCOMMAND and does not pass it on, so the test
// does not switch the display off.
struct SysCommandWindow {
    // Static because Proc receives no object pointer. The list is therefore shared by all windows
    // of this type and outlives them, so a test has to clear it before it counts.
    static inline std::vector<std::pair<WPARAM, LPARAM>> seen;
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_SYSCOMMAND) {
            seen.emplace_back(wp, lp);
            return 0;
        }
        return DefWindowProcA(w, m, wp, lp);
    }
    HWND wnd = nullptr;
    SysCommandWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HwSysCommandWindow";
        RegisterClassA(&wc);
        wnd = CreateWindowA("HwSysCommandWindow", "hw syscommand", WS_OVERLAPPED, 0, 0, 10, 10,
                            nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~SysCommandWindow() { DestroyWindow(wnd); }
};

TEST(DisplayPower, TurnDisplayOffAsksForMonitorPowerTwo) {
    SysCommandWindow window;
    ASSERT_NE(window.wnd, nullptr);
    SysCommandWindow::seen.clear();
    panel::TurnDisplayOff(window.wnd);
    // The test pumps no messages itself, so the command has to be sent straight to the window; one
    // merely posted would still be in the queue here.
    ASSERT_EQ(SysCommandWindow::seen.size(), 1u);
    EXPECT_EQ(SysCommandWindow::seen[0].first, static_cast<WPARAM>(SC_MONITORPOWER));
    // For SC_MONITORPOWER, an lParam of 2 means switching the display off.
    EXPECT_EQ(SysCommandWindow::seen[0].second, 2);
}

}  // namespace
