// TavCtl against the real panel and the simulated controller, through the
// panel's request interface. Each setting command is compared with a
// person's use of the same control in the same run (a click the button
// itself makes, BM_CLICK; the list's choice; the slider dragged on the shown
// panel): the same bytes reach the controller, "TavWin.dat" and the control
// end the same. The panel stays hidden for TavCtl, as it normally is. Then
// what a script is told when things go wrong: no panel, a window of another
// program with the panel's title, a panel that hangs (and what it does
// after), one held at its start-up, a refused setting, many requests at
// once, a command line that is not in the list.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ControlsSupport.h"
#include "PowerStatusStandIn.h"
#include "panel/controls/brightness/BrightnessMapping.h"
#include "VsmbusService.h"
#include "tests/support/JsonReader.h"

using namespace controls_test;
using tavtest::JsonReader;
using tavtest::JsonValue;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One run of TavCtl.exe to its end.
struct CtlRun {
    long exitCode = -2;  // -1: still running at the limit (then ended), -2: not started
    std::string out;
    std::string err;
    double ms = 0;
};

std::string ReadWholeFile(const std::string& path) {
    const Bytes bytes = panel_test::ReadFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    // The C runtime writes line ends as CR LF.
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// Runs `exe` with `args`, its standard output and error each into a file,
// and waits at most `limitMs` for its end.
CtlRun RunConsoleProgram(const std::string& exe, const std::string& args, DWORD limitMs) {
    CtlRun run;
    harness::WorkDir dir;
    const std::string outPath = dir.file("out.txt"), errPath = dir.file("err.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string command = "\"" + exe + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (harness::CreateProcessRetried(exe, command, dir.path(), si, TRUE, CREATE_NO_WINDOW, pi)) {
        // Messages are pumped meanwhile: the panel may tell a window of this
        // thread ("TavAging") of the change and wait for its answer.
        if (harness::WaitFor([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, limitMs)) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            run.exitCode = static_cast<long>(code);
        } else {
            TerminateProcess(pi.hProcess, 99);
            WaitForSingleObject(pi.hProcess, 5000);
            run.exitCode = -1;
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        run.err = "not started, error " + std::to_string(GetLastError());
    }
    QueryPerformanceCounter(&end);
    run.ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    CloseHandle(out);
    CloseHandle(err);
    run.out = ReadWholeFile(outPath);
    if (run.exitCode != -2) run.err = ReadWholeFile(errPath);
    return run;
}

CtlRun RunTavCtl(const std::string& args, DWORD limitMs = 20000) {
    return RunConsoleProgram(harness::BinDir() + "\\TavCtl.exe", args, limitMs);
}

std::string Describe(const CtlRun& run) {
    return "exit " + std::to_string(run.exitCode) + ", out [" + run.out + "], err [" + run.err + "]";
}

// Every thread of a process held still for the life of the object: to the
// rest of the system the process hangs.
class FrozenProcess {
public:
    explicit FrozenProcess(DWORD pid) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != pid) continue;
            HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
            if (!thread) continue;
            if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
                CloseHandle(thread);
                continue;
            }
            threads_.push_back(thread);
        }
        CloseHandle(snapshot);
    }
    ~FrozenProcess() {
        for (HANDLE thread : threads_) {
            ResumeThread(thread);
            CloseHandle(thread);
        }
    }
    FrozenProcess(const FrozenProcess&) = delete;
    FrozenProcess& operator=(const FrozenProcess&) = delete;
    size_t threads() const { return threads_.size(); }

private:
    std::vector<HANDLE> threads_;
};

std::string VersionText(const std::string& path) {
    DWORD high = 0, low = 0;
    if (!harness::FileVersion(path, high, low)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(HIWORD(high)),
                  static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)),
                  static_cast<unsigned>(LOWORD(low)));
    return text;
}

class TavCtl : public ::testing::Test, public ControlsFixture {
protected:
    // A person's click: the button clicks itself and tells the panel.
    void ClickButton(int id) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(GetDlgItem(wnd(), id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    // What reached the controller from now on, once `ms` passed.
    Bytes BytesAfter(DWORD ms) {
        harness::PumpMessages(ms);
        return controller.ReceivedBytes();
    }
    // A person drags the slider of the shown panel to `position`.
    void DragSlider(int position) {
        SendMessageA(GetDlgItem(wnd(), kSlider), TBM_SETPOS, TRUE, position);
    }
    bool HidePanel() {
        if (panel.Visible()) panel.TrayClick(WM_LBUTTONDOWN);
        return harness::WaitFor([&] { return !panel.Visible(); }, 10000);
    }
    // The state of an "ON"/"OFF" pair as "on", "off" or "unknown".
    std::string Pair(int onBox, int offBox) const {
        const bool on = Checked(onBox), off = Checked(offBox);
        if (on == off) return "unknown";
        return on ? "on" : "off";
    }
    // The status lines as the panel's controls show them, read here.
    std::string StatusFromControls() const {
        const int position = SliderPosition();
        const int speed = ListSelection(kSpeedList);
        return std::string("link: ") + (Enabled(IDC_LINK_LABEL) ? "synchronised" : "not-synchronised") + "\n" +
               "brightness: " + std::to_string(position) + "\n" +
               "brightness-level: " + std::to_string(::panel::BrightnessFromSlider(position)) + "\n" +
               "speed: " + (speed == 0 ? "auto" : speed == 1 ? "power-saving" : "unknown") + "\n" +
               "full-speed: " + (Checked(kFullSpeed) ? "on" : "off") + "\n" + "lan: " + Pair(kLanOn, kLanOff) +
               "\n" + "bluetooth: " + Pair(kBtOn, kBtOff) + "\n" + "camera: " + Pair(kCameraOn, kCameraOff) +
               "\n" + "wan: " + Pair(kWanOn, kWanOff) + "\n" +
               "wan-reset: " + (Enabled(kWanReset) ? "idle" : "running") + "\n" +
               "window: " + (panel.Visible() ? "shown" : "hidden") + "\n" +
               "version: " + VersionText(folder.file("TavWin.exe")) + "\n" +
               // Wine's machine runs on the mains, and no profile was set.
               "power-source: mains\nbattery-profile: not-applied\n";
    }
};

// Each switch, both ways: first a person's click on the box and back, then
// TavCtl the same way. The same bytes reach the controller, the settings
// file holds the same word, the boxes show the same, and the same tools run.
TEST_F(TavCtl, SwitchCommandsActAsAClickOnTheirBox) {
    TitledWindow camera("TavCam");
    ASSERT_TRUE(StartSynchronised());
    harness::PumpMessages(100);
    camera.Clear();  // the start-up pushes close it while the camera is off
    const struct {
        const char* name;
        int to, back;  // the box clicked first, and the one that undoes it
        const char* toWord;
        const char* backWord;
        size_t settingsWord;
    } switches[] = {
        {"wan", kWanOn, kWanOff, "on", "off", kWanWord},
        {"camera", kCameraOn, kCameraOff, "on", "off", kCameraWord},
        {"bluetooth", kBtOn, kBtOff, "on", "off", kBluetoothWord},
        {"lan", kLanOff, kLanOn, "off", "on", kLanWord},
        {"full-speed", kFullSpeed, kFullSpeed, "off", "on", kFullSpeedWord},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        struct Step {
            Bytes bytes;
            uint32_t word;
            bool toChecked, backChecked;
            int devconRuns;
        };
        const auto record = [&](auto act) {
            ClearCommands();
            const int devcon = Started(kDevconEnable) + Started(kDevconDisable);
            act();
            const Bytes bytes = BytesAfter(500);
            return Step{bytes, Word(s.settingsWord), Checked(s.to), Checked(s.back),
                        Started(kDevconEnable) + Started(kDevconDisable) - devcon};
        };
        const Step clickTo = record([&] { ClickButton(s.to); });
        const Step clickBack = record([&] { ClickButton(s.back); });
        CtlRun run;
        const Step ctlTo = record([&] { run = RunTavCtl(std::string(s.name) + " " + s.toWord); });
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.out, std::string(s.name) + ": " + s.toWord + "\n");
        EXPECT_EQ(run.err, "");
        const Step ctlBack = record([&] { run = RunTavCtl(std::string(s.name) + " " + s.backWord); });
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.out, std::string(s.name) + ": " + s.backWord + "\n");

        EXPECT_EQ(ctlTo.bytes, clickTo.bytes);
        EXPECT_EQ(ctlBack.bytes, clickBack.bytes);
        EXPECT_EQ(ctlTo.word, clickTo.word);
        EXPECT_EQ(ctlBack.word, clickBack.word);
        EXPECT_NE(ctlTo.word, ctlBack.word);
        EXPECT_EQ(ctlTo.toChecked, clickTo.toChecked);
        EXPECT_EQ(ctlTo.backChecked, clickTo.backChecked);
        EXPECT_EQ(ctlBack.toChecked, clickBack.toChecked);
        EXPECT_EQ(ctlTo.devconRuns, clickTo.devconRuns);
        EXPECT_EQ(ctlBack.devconRuns, clickBack.devconRuns);
    }
    EXPECT_EQ(camera.Count(WM_CLOSE), 2) << "the camera program closes with the camera, both times";
    EXPECT_FALSE(panel.Visible()) << "the panel stayed in the tray";
}

// The slider: a person drags it on the shown panel; TavCtl moves it while
// the panel is hidden. The list: a person's choice against TavCtl's.
TEST_F(TavCtl, BrightnessAndSpeedActAsTheSliderAndTheList) {
    TitledWindow aging("TavAging");
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(ShowPanel());
    harness::PumpMessages(500);
    ClearCommands();
    DragSlider(30);
    ASSERT_GE(WaitForCommand("E1 brightness 13"), 0);
    const Bytes dragTo30 = BytesAfter(600);
    ClearCommands();
    DragSlider(50);
    ASSERT_GE(WaitForCommand("E1 brightness 2B"), 0);
    const Bytes dragTo50 = BytesAfter(600);
    ASSERT_TRUE(HidePanel());
    harness::PumpMessages(300);

    const struct {
        const char* args;
        const Bytes* expected;  // nullptr: the command given
        const char* command;
        int position;
        uint32_t level;
    } moves[] = {
        {"brightness 30", &dragTo30, nullptr, 30, 19},
        {"BRIGHTNESS 50%", &dragTo50, nullptr, 50, 43},
        {"brightness up", nullptr, "E1 brightness 3C", 60, 60},
        {"brightness down", nullptr, "E1 brightness 2B", 50, 43},
        {"set brightness 9", nullptr, "E1 brightness 07", 10, 7},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.args);
        ClearCommands();
        const CtlRun run = RunTavCtl(m.args);
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.out, "brightness: " + std::to_string(m.position) + "\n");
        const Bytes sent = BytesAfter(600);
        if (m.expected) {
            EXPECT_EQ(sent, *m.expected);
        } else {
            EXPECT_EQ(Commands(), std::vector<std::string>{m.command});
        }
        EXPECT_EQ(SliderPosition(), m.position);
        EXPECT_EQ(Text(kSliderText), std::to_string(m.position) + "%");
        EXPECT_EQ(Word(kBrightnessWord), kSet | m.level);
        std::printf("%s: %.0f ms\n", m.args, run.ms);
    }
    EXPECT_FALSE(ReadOsd().visible) << "no display, as for the slider";

    // The speed list: a person's choice, then TavCtl's, each way.
    const auto choose = [&](auto act) {
        ClearCommands();
        aging.Clear();
        act();
        const Bytes bytes = BytesAfter(500);
        return std::make_pair(bytes, aging.Count(0x409) == 1 ? aging.Of(0x409)[0].lParam : -1);
    };
    const auto chooseSaving = choose([&] { ChooseListEntry(kSpeedList, 1); });
    const auto chooseAuto = choose([&] { ChooseListEntry(kSpeedList, 0); });
    CtlRun run;
    const auto ctlSaving = choose([&] { run = RunTavCtl("speed power-saving"); });
    EXPECT_EQ(run.out, "speed: power-saving\n") << Describe(run);
    EXPECT_EQ(ctlSaving, chooseSaving);
    EXPECT_EQ(Word(kSpeedWord), kSet | 1);
    EXPECT_FALSE(Shown(kFullSpeed));

    // "Full Speed" is hidden in power-saving: nobody can click it, and the
    // refusal comes at once.
    ClearCommands();
    ASSERT_TRUE(MarkSettings());
    run = RunTavCtl("full-speed off");
    EXPECT_EQ(run.exitCode, 3) << Describe(run);
    EXPECT_EQ(run.err, "TavCtl: refused: full-speed off: the speed mode is power-saving\n");
    EXPECT_EQ(run.out, "");
    EXPECT_LT(run.ms, 4000.0);
    EXPECT_EQ(BytesAfter(300), Bytes{});
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_TRUE(Checked(kFullSpeed));
    std::printf("full-speed refused after %.0f ms\n", run.ms);

    const auto ctlAuto = choose([&] { run = RunTavCtl("Speed AUTO"); });
    EXPECT_EQ(run.out, "speed: auto\n") << Describe(run);
    EXPECT_EQ(ctlAuto, chooseAuto);
    EXPECT_TRUE(Shown(kFullSpeed));
}

TEST_F(TavCtl, StatusAgreesWithThePanelsControls) {
    ASSERT_TRUE(StartSynchronised());
    for (const char* change : {"camera on", "wan on", "brightness 80", "speed power-saving", "bluetooth on"})
        ASSERT_EQ(RunTavCtl(change).exitCode, 0) << change;
    const CtlRun status = RunTavCtl("status");
    ASSERT_EQ(status.exitCode, 0) << Describe(status);
    std::printf("TavCtl status:\n%s", status.out.c_str());
    EXPECT_EQ(status.out, StatusFromControls());
    EXPECT_NE(status.out.find("link: synchronised"), std::string::npos);
    EXPECT_NE(status.out.find("version: 1."), std::string::npos);

    const CtlRun json = RunTavCtl("status --json");
    ASSERT_EQ(json.exitCode, 0) << Describe(json);
    std::printf("TavCtl status --json:\n%s", json.out.c_str());
    const std::optional<JsonValue> parsed = JsonReader::Parse(json.out);
    ASSERT_TRUE(parsed.has_value()) << json.out;
    EXPECT_TRUE(parsed->Member("ok")->boolean);
    const JsonValue* state = parsed->Member("state");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->Member("camera")->boolean);
    EXPECT_TRUE(state->Member("wan")->boolean);
    EXPECT_TRUE(state->Member("bluetooth")->boolean);
    EXPECT_TRUE(state->Member("lan")->boolean);
    EXPECT_EQ(state->Member("speed")->text, "power-saving");
    EXPECT_TRUE(state->Member("full_speed")->boolean);
    EXPECT_EQ(state->Member("brightness_level")->number, 102);
    EXPECT_EQ(state->Member("brightness")->number, 80);
    EXPECT_EQ(state->Member("link")->text, "synchronised");
    EXPECT_FALSE(state->Member("wan_reset")->boolean);
    EXPECT_EQ(state->Member("window")->text, "hidden");
    EXPECT_EQ(state->Member("version")->text, VersionText(folder.file("TavWin.exe")));
    const CtlRun get = RunTavCtl("get brightness-level");
    EXPECT_EQ(get.out, "102\n") << Describe(get);
}

// A setting already so: nothing sent, nothing saved, no tool run.
TEST_F(TavCtl, ASettingAlreadySoChangesNothing) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(MarkSettings());
    const int devcon = Started(kDevconEnable) + Started(kDevconDisable);
    const struct {
        const char* args;
        const char* out;
    } cases[] = {
        {"wan off", "wan: off\n"},
        {"lan on", "lan: on\n"},
        {"bluetooth off", "bluetooth: off\n"},
        {"camera off", "camera: off\n"},
        {"full-speed on", "full-speed: on\n"},
        {"speed auto", "speed: auto\n"},
        {"brightness 50", "brightness: 50\n"},
        {"hide", "window: hidden\n"},
        {"set lan on camera off wan off", "lan: on\ncamera: off\nwan: off\n"},
    };
    for (const auto& c : cases) {
        const CtlRun run = RunTavCtl(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args << ": " << Describe(run);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(BytesAfter(300), Bytes{});
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(Started(kDevconEnable) + Started(kDevconDisable), devcon);
}

// Changes the panel does not take: Bluetooth while LAN is off (its boxes
// greyed), WAN during a reset. TavCtl is told the reason at once and
// nothing is sent. The reset itself is the panel's "Reset" cycle.
TEST_F(TavCtl, AChangeThePanelRefusesIsToldAtOnce) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_EQ(RunTavCtl("lan off").exitCode, 0);
    ClearCommands();
    ASSERT_TRUE(MarkSettings());
    CtlRun run = RunTavCtl("bluetooth on");
    EXPECT_EQ(run.exitCode, 3) << Describe(run);
    EXPECT_EQ(run.err, "TavCtl: refused: bluetooth on: the wireless LAN is off\n");
    EXPECT_EQ(run.out, "");
    EXPECT_LT(run.ms, 4000.0);
    std::printf("bluetooth on, LAN off: exit %ld after %.0f ms: %s", run.exitCode, run.ms, run.err.c_str());
    run = RunTavCtl("bluetooth on --json");
    const std::optional<JsonValue> json = JsonReader::Parse(run.out);
    ASSERT_TRUE(json) << run.out;
    EXPECT_EQ(json->Member("reason")->text, "lan_off");
    EXPECT_EQ(json->Member("exit_code")->number, 3);
    EXPECT_EQ(BytesAfter(300), Bytes{});
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_FALSE(Checked(kBtOn));

    ClearCommands();
    run = RunTavCtl("wan reset");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, "wan-reset: running\n");
    ASSERT_GE(WaitForCommand("E4 wan 01", 10000), 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"E4 wan 00", "E4 wan 01"}));
    EXPECT_FALSE(Enabled(kWanReset));
    EXPECT_EQ(Word(kWanWord), kSet | 1);
    ClearCommands();
    for (const char* args : {"wan off", "wan reset"}) {
        run = RunTavCtl(args);
        EXPECT_EQ(run.exitCode, 3) << Describe(run);
        EXPECT_EQ(run.err, "TavCtl: refused: " + std::string(args) + ": a WAN reset is running\n");
    }
    EXPECT_EQ(BytesAfter(300), Bytes{});
    EXPECT_TRUE(Checked(kWanOn));
}

// The Bluetooth boxes are greyed while LAN is off: a click notice sent to
// the panel anyway (as another program may) changes nothing.
TEST_F(TavCtl, AClickOnAGreyedBluetoothBoxChangesNothing) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_EQ(RunTavCtl("lan off").exitCode, 0);
    ASSERT_FALSE(Enabled(kBtOn));
    ClearCommands();
    ASSERT_TRUE(MarkSettings());
    for (int box : {kBtOn, kBtOff}) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(wnd(), WM_COMMAND, MAKEWPARAM(box, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(wnd(), box)), SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    EXPECT_EQ(BytesAfter(500), Bytes{});
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_FALSE(Checked(kBtOn));
    EXPECT_EQ(Word(kBluetoothWord), kSet | 0);
}

TEST_F(TavCtl, ShowAndHideActAsTheTrayIcon) {
    ASSERT_TRUE(StartSynchronised());
    CtlRun run = RunTavCtl("show");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, "window: shown\n");
    EXPECT_TRUE(panel.Visible());
    EXPECT_TRUE(panel.Centred());
    run = RunTavCtl("show");
    EXPECT_EQ(run.out, "window: shown\n");
    EXPECT_TRUE(panel.Visible()) << "a second show leaves it shown";
    ShowWindow(wnd(), SW_MINIMIZE);
    ASSERT_TRUE(harness::WaitFor([&] { return IsIconic(wnd()) != FALSE; }, 10000));
    run = RunTavCtl("show");
    EXPECT_EQ(run.out, "window: shown\n") << Describe(run);
    EXPECT_FALSE(IsIconic(wnd()));
    run = RunTavCtl("hide");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, "window: hidden\n");
    EXPECT_FALSE(panel.Visible());
}

TEST_F(TavCtl, WithoutThePanelTheExitCodeComesAtOnce) {
    CtlRun run = RunTavCtl("wan off");
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "TavCtl: the panel (TavWin) is not running\n");
    EXPECT_EQ(run.out, "");
    std::printf("no panel: exit 1 after %.0f ms\n", run.ms);
    run = RunTavCtl("status --json");
    EXPECT_EQ(run.exitCode, 1) << Describe(run);

    // Windows of that title that are not the panel's (another class, or a
    // dialog of another program) are asked nothing.
    harness::RecordingWindow impostor("TavWin");
    HWND dialog = CreateWindowExA(0, "#32770", "TavWin", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    run = RunTavCtl("wan on");
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_NE(run.err.find("belongs to another program; it was not asked"), std::string::npos) << run.err;
    harness::PumpMessages(100);
    EXPECT_TRUE(impostor.received().empty());
    DestroyWindow(dialog);
}

// A panel whose threads stand still: TavCtl ends with its own exit code at
// its time limit, and the panel, once it runs again, drops the requests it
// reaches too late: nothing they asked is done.
TEST_F(TavCtl, AHungPanelGivesItsExitCodeAndDoesNothingLater) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(MarkSettings());
    {
        FrozenProcess frozen(pid());
        ASSERT_GE(frozen.threads(), 1u);
        for (const char* args : {"status", "wan on", "camera on --timeout 1500", "speed power-saving --timeout 800"}) {
            const CtlRun run = RunTavCtl(args, 30000);
            EXPECT_EQ(run.exitCode, 4) << args << ": " << Describe(run);
            EXPECT_NE(run.err.find("did not answer within"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_LT(run.ms, 15000.0) << args;
            std::printf("%s, panel hung: exit %ld after %.0f ms\n", args, run.exitCode, run.ms);
        }
    }
    ClearCommands();
    // Until it has caught up, the system may still count it as hung.
    ASSERT_TRUE(harness::WaitFor([&] { return panel.Answers(); }, 10000));
    EXPECT_EQ(BytesAfter(800), Bytes{});
    EXPECT_FALSE(Checked(kWanOn));
    EXPECT_FALSE(Checked(kCameraOn));
    EXPECT_EQ(ListSelection(kSpeedList), 0);
    EXPECT_FALSE(SavedSinceMark());
    const CtlRun after = RunTavCtl("status");
    EXPECT_EQ(after.exitCode, 0) << Describe(after);
}

// A settings file that cannot be written (here a folder of that name): the
// change goes out and is answered; the panel's error box follows the
// answer instead of holding TavCtl.
TEST_F(TavCtl, AnErrorBoxOfTheChangeComesAfterTheAnswer) {
    ASSERT_TRUE(CreateDirectoryA(folder.file("TavWin.dat").c_str(), nullptr));
    ASSERT_TRUE(StartSynchronised());
    const CtlRun run = RunTavCtl("camera on", 30000);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, "camera: on\n");
    HWND box = panel_test::WaitForMessageBox(pid(), "TavWin", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(panel_test::MessageBoxText(box).find("Can not save data"), std::string::npos);
    EXPECT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    // The answer may come before the command has left the panel's transmit
    // ring: the controller has it a few reports later.
    EXPECT_GE(WaitForCommand("E8 camera 1"), 0);
    EXPECT_EQ(Commands(), std::vector<std::string>{"E8 camera 1"});
    EXPECT_TRUE(Checked(kCameraOn));
    RemoveDirectoryA(folder.file("TavWin.dat").c_str());
}

// The panel held at its start-up by a box (here: its SMBus driver file is
// missing), before its controller link opens: a set is refused as such
// and nothing reaches the controller, even after the box is closed.
TEST_F(TavCtl, APanelStillStartingRefusesAndSendsNothing) {
    // A driver service left by an earlier panel would spare it the file.
    vsmbus_test::RemoveVsmbus();
    ASSERT_TRUE(DeleteFileA(folder.file("vsmbus.sys").c_str()));
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(panel.Start(15000, false));
    HWND box = panel_test::WaitForMessageBox(pid(), "TavWin", 10000);
    ASSERT_NE(box, nullptr);
    for (const char* args : {"brightness 100", "lan off", "wan reset"}) {
        const CtlRun run = RunTavCtl(args);
        EXPECT_EQ(run.exitCode, 5) << args << ": " << Describe(run);
        EXPECT_EQ(run.err, "TavCtl: refused: " + std::string(args) + ": the panel is still starting\n");
        EXPECT_EQ(run.out, "");
    }
    const CtlRun status = RunTavCtl("get link");
    EXPECT_EQ(status.out, "starting\n") << Describe(status);
    EXPECT_EQ(controller.ReceivedBytes(), Bytes{});
    ASSERT_TRUE(panel_test::PressMessageBoxButton(box, IDOK));
    // Once synchronised, the pushes carry the stored state, nothing asked.
    ASSERT_TRUE(harness::WaitFor([&] { return Enabled(IDC_LINK_LABEL); }, 15000));
    harness::PumpMessages(1500);
    for (const std::string& command : Commands()) {
        EXPECT_NE(command, "E1 brightness 9C") << "the brightness asked is never sent";
    }
    EXPECT_EQ(Word(kLanWord), kSet | 1);
}

// One TavCtl run on a thread of its own (a named WINAPI function: in the
// i686 build a lambda does not convert to a thread procedure).
struct CtlJob {
    CtlRun run;
    std::string args;
};

DWORD WINAPI RunCtlJob(LPVOID param) {
    CtlJob& job = *static_cast<CtlJob*>(param);
    job.run = RunTavCtl(job.args, 120000);
    return 0;
}

// Twenty TavCtl at once, each asking for another brightness: each is
// answered with the state its own request produced, and the panel, its file
// and the controller end agreeing on the last.
TEST_F(TavCtl, ConcurrentRequestsAreEachAnsweredWithTheirOwnState) {
    ASSERT_TRUE(StartSynchronised());
    constexpr int kRuns = 20;
    std::vector<CtlJob> jobs(kRuns);
    for (int i = 0; i < kRuns; ++i) jobs[i].args = "brightness " + std::to_string(5 * (i + 1)) + " --timeout 60000";
    std::vector<HANDLE> threads;
    for (CtlJob& job : jobs) threads.push_back(CreateThread(nullptr, 0, RunCtlJob, &job, 0, nullptr));
    // Every run ends within its own limit; the threads are joined whatever happens.
    const bool ended = harness::WaitFor([&] {
        return WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 0) == WAIT_OBJECT_0;
    }, 150000);
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 30000);
    for (HANDLE t : threads) CloseHandle(t);
    ASSERT_TRUE(ended);
    for (int i = 0; i < kRuns; ++i) {
        const int percent = 5 * (i + 1);
        const int shown = ::panel::SliderFromBrightness(::panel::BrightnessFromSlider(percent));
        EXPECT_EQ(jobs[i].run.exitCode, 0) << Describe(jobs[i].run);
        EXPECT_EQ(jobs[i].run.out, "brightness: " + std::to_string(shown) + "\n") << percent;
    }
    harness::PumpMessages(1000);
    // The last brightness command the controller got is the one stored and shown.
    std::string last;
    for (const std::string& command : Commands())
        if (command.rfind("E1 brightness ", 0) == 0) last = command;
    const uint32_t level = Word(kBrightnessWord) & ~kSet;
    char expected[32];
    std::snprintf(expected, sizeof expected, "E1 brightness %02X", level);
    EXPECT_EQ(last, expected);
    EXPECT_EQ(SliderPosition(), ::panel::SliderFromBrightness(static_cast<int>(level)));
    const CtlRun status = RunTavCtl("get brightness-level");
    EXPECT_EQ(status.out, std::to_string(level) + "\n");
}

// Not a check, a figure for the notes: the time of a set (median of ten,
// each a real change) beside the start of the smallest console program.
TEST_F(TavCtl, SetTimeBesideABareConsoleProgram) {
    ASSERT_TRUE(StartSynchronised());
    const auto median = [](std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        return (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    };
    std::vector<double> sets, bare;
    for (int i = 0; i < 10; ++i) {
        const CtlRun run = RunTavCtl(i % 2 ? "camera off" : "camera on");
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        sets.push_back(run.ms);
        const CtlRun yardstick = RunConsoleProgram(harness::TestBinDir() + "\\BareConsole.exe", "", 20000);
        ASSERT_EQ(yardstick.exitCode, 0);
        bare.push_back(yardstick.ms);
    }
    std::printf("TavCtl set: median %.0f ms; bare console program: median %.0f ms (ratio %.2f)\n", median(sets),
                median(bare), median(sets) / median(bare));
}

// Not in the list: the reason on one line, nothing asked of the panel,
// nothing sent or saved.
TEST_F(TavCtl, ACommandLineNotInTheListIsRefusedWithItsReason) {
    ASSERT_TRUE(StartSynchronised());
    ASSERT_TRUE(MarkSettings());
    for (const char* args : {"dim", "wan maybe", "brightness 101", "brightness -5", "brightness", "speed turbo",
                             "lan on off", "status --xml", "show now", "\"\""}) {
        const CtlRun run = RunTavCtl(args);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << Describe(run);
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
        EXPECT_EQ(run.err.rfind("TavCtl: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(BytesAfter(300), Bytes{});
    EXPECT_FALSE(SavedSinceMark());
}

TEST(TavCtlAlone, HelpAndVersionNeedNoPanel) {
    for (const char* args : {"", "help", "HELP"}) {
        const CtlRun run = RunTavCtl(args);
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.out.find("e.g.  TavCtl set lan on bluetooth on"), std::string::npos);
        EXPECT_NE(run.out.find("Exit codes:"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    const CtlRun version = RunTavCtl("-v");
    EXPECT_EQ(version.exitCode, 0);
    const std::string suite = VersionText(harness::BinDir() + "\\TavWin.exe");
    ASSERT_FALSE(suite.empty());
    EXPECT_EQ(version.out, "TavCtl " + suite + "\n") << "the suite's version";
    EXPECT_EQ(VersionText(harness::BinDir() + "\\TavCtl.exe"), suite);
}

// The battery profile through TavCtl: its entries changed and read in
// "TavWinBat.dat", and the status telling the power source (from the power
// status stand-in) and that the profile is in force once unplugged.
TEST_F(TavCtl, BatteryProfileCommandsAndThePowerSourceInTheStatus) {
    ASSERT_TRUE(StartSynchronised());
    CtlRun run = RunTavCtl("profile battery set brightness 20 camera off");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out,
              "brightness: 20\nspeed: leave\nfull-speed: leave\nlan: leave\nbluetooth: leave\ncamera: off\n"
              "wan: leave\npower-source: mains\nbattery-profile: not-applied\n");
    const std::string file = ReadWholeFile(folder.file("TavWinBat.dat"));
    EXPECT_NE(file.find("brightness=20\n"), std::string::npos) << file;
    EXPECT_NE(file.find("camera=off\n"), std::string::npos) << file;
    run = RunTavCtl("profile battery set wan off --json");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    run = RunTavCtl("profile battery leave camera --json");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    const std::optional<JsonValue> json = JsonReader::Parse(run.out);
    ASSERT_TRUE(json) << run.out;
    EXPECT_EQ(json->Member("battery_profile")->Member("camera")->text, "leave");
    EXPECT_FALSE(json->Member("battery_profile")->Member("wan")->boolean);
    EXPECT_EQ(RunTavCtl("profile battery set wan reset").exitCode, 2);

    harness::PowerStatusStandIn standIn;
    ASSERT_TRUE(standIn.Attach(folder.dir(), panel.process(), harness::PowerStatusStandIn::kBattery));
    SendMessageA(wnd(), WM_POWERBROADCAST, 10 /* PBT_APMPOWERSTATUSCHANGE */, 0);
    // The WAN is off already: only the brightness changes.
    ASSERT_GE(WaitForCommand("E1 brightness 0C", 15000), 0);
    run = RunTavCtl("status");
    EXPECT_NE(run.out.find("power-source: battery\nbattery-profile: applied\n"), std::string::npos) << run.out;
    run = RunTavCtl("profile battery show");
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("camera: leave\nwan: off\npower-source: battery\nbattery-profile: applied\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
