// PanelSoak [SECONDS [INBOUND_CEILING]]: runs the real TavWin against the
// simulated controller for SECONDS (default 600; inbound at most
// INBOUND_CEILING bytes a second, default 4000) and checks that it stays
// well:
//  - random controller reports and hot keys as fast as the panel takes them:
//    a WAN report with a value of its own follows 100 ms after the echo of
//    the last one; while an echo is more than 250 ms late no other report is
//    sent (flow control: the inbound rate is what the panel sustains with
//    its timers on time, up to the ceiling); the reports the panel echoes are
//    kept within the 200 B/s outbound link, so nothing is dropped for lack of
//    room; keys that start programs at most one per two seconds, and every
//    program they start is a recording stand-in in the soak folder;
//  - a suspend/resume broadcast cycle every few seconds (query or not,
//    critical, user or automatic resume, sometimes an automatic resume
//    followed by the user's);
//  - the panel always answers (WM_NULL with a time limit) and never ends;
//  - after every resume both state pushes arrive complete, the short one
//    with exactly the values the settings file holds when the resume comes
//    (the panel reads it again), and the aging tool hears of every full push;
//  - "TavWin.dat" is a 256-byte record with its magic whenever it is read;
//  - no message box appears;
//  - the handle count (system handle table) and memory (the Wine process's
//    resident set from /proc, and the working set Windows reports) stay
//    flat: the lowest sample of the last third is compared with the lowest
//    of the settled first half (see Growth).
// Prints figures and a verdict; exit code 0 when everything held.
//
// TAV_SOAK_PLANTED_LEAK_KB=N (for checking the verdict itself): the driver
// commits and writes N KB more inside the panel's process at every
// suspend/resume cycle, as a leak in the panel would.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Harness.h"
#include "PanelSupport.h"
#include "SimulatedController.h"

namespace {

// Reads the whole settings file. The panel replaces it whole; while it does,
// the name may not open for an instant (under Wine a replace and an open can
// meet): the open is tried again for up to a second, and each refusal is
// counted. False when it never opened.
bool ReadSettings(const std::string& path, std::vector<uint8_t>& bytes, long& refused) {
    bytes.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ++refused;
            Sleep(10);
            continue;
        }
        uint8_t buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        CloseHandle(file);
        return true;
    }
    return false;
}

constexpr double kCyclePeriodMs = 4000;          // one suspend/resume cycle
constexpr double kProgramKeyGapMs = 2000;        // keys that start programs
// Ceiling of the inbound rate (about 500 messages a second); flow control
// keeps it to what the panel takes.
constexpr double kDefaultInboundBytesPerSecond = 4000;
constexpr double kProbeEveryMs = 100;
constexpr double kMaxEchoLagMs = 250;      // no traffic while the probe is later
constexpr double kProbeLostMs = 5000;      // a probe cut by a dropped chunk
// A panel busy for seconds on a loaded machine (starting a program under
// Wine can take that long) is slow, not stuck: the limits below tell a hang
// from it, and the slowest answer and push are figures.
constexpr double kPushLateMs = 30000;      // a push later than this is a failure
constexpr double kPushMissingMs = 60000;   // ... and one this late is missing
constexpr double kEchoBytesPerSecond = 80;       // of the outbound 200 B/s (probes: 30)
constexpr double kSampleEveryMs = 5000;   // at most; thirty samples a run at least
// Growth from the settled start to the end that a heap settling cannot
// reach: the ten-minute run moves within 5 MB and ends below its start.
constexpr double kRssAllowanceMb = 8;
constexpr double kHandleAllowance = 20;
constexpr DWORD kAnswerLimitMs = 30000;
constexpr UINT kAgingNotice = 0x409;

double NowMs() {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

// --- what the short push after a resume must carry ---

// The values the panel loads from a settings record (a field without its
// set flag or out of range gives the default), as the push sends them.
struct PushValues {
    unsigned brightness = 43, wan = 0, speed = 0, bluetooth = 0, camera = 0, fullSpeed = 4;
};

unsigned Field(const std::vector<uint8_t>& record, size_t offset, unsigned limit, unsigned fallback) {
    const uint32_t word = panel_test::WordAt(record, offset);
    if ((word & 0x80000000u) == 0) return fallback;
    const uint32_t value = word & 0x7FFFFFFFu;
    return value <= limit ? value : fallback;
}

PushValues ValuesFrom(const std::vector<uint8_t>& record) {
    PushValues v;
    v.brightness = Field(record, 8, 156, 43);
    v.speed = Field(record, 12, 1, 0);
    v.wan = Field(record, 16, 1, 0);
    v.bluetooth = Field(record, 28, 1, 0);
    v.camera = Field(record, 32, 1, 0);
    v.fullSpeed = Field(record, 52, 7, 4);
    return v;
}

std::vector<std::string> ShortPush(const PushValues& v) {
    char line[7][40];
    std::snprintf(line[0], sizeof line[0], "E9 push-begin 1");
    std::snprintf(line[1], sizeof line[1], "E1 brightness %02X", v.brightness);
    std::snprintf(line[2], sizeof line[2], "E4 wan %02X", v.wan);
    std::snprintf(line[3], sizeof line[3], "E5 speed %X", v.speed);
    std::snprintf(line[4], sizeof line[4], "E6 bluetooth %X", v.bluetooth);
    std::snprintf(line[5], sizeof line[5], "E8 camera %X", v.camera);
    std::snprintf(line[6], sizeof line[6], "E7 full-speed %X", v.fullSpeed);
    return std::vector<std::string>(std::begin(line), std::end(line));
}

// The command stream decoded from its bytes alone, without the times of the
// reports that carried them.
std::vector<sim::DecodedCommand> DecodeBytes(const std::vector<uint8_t>& bytes) {
    sim::CommandDecoder decoder;
    std::vector<sim::DecodedCommand> out;
    decoder.Feed(bytes.data(), bytes.size(), 0.0, out);
    return out;
}

// A push is seven complete commands in this order, nothing between them.
bool PushShape(const std::vector<sim::DecodedCommand>& c, size_t at) {
    static const uint8_t order[] = {0xE9, 0xE1, 0xE4, 0xE5, 0xE6, 0xE8, 0xE7};
    if (at + 7 > c.size()) return false;
    for (size_t i = 0; i < 7; ++i)
        if (c[at + i].code != order[i] || !c[at + i].complete) return false;
    return true;
}

// --- the random traffic ---

struct Message {
    std::string text;
    int echoBytes = 0;      // what the panel sends back for it
    bool startsProgram = false;
};

class Traffic {
public:
    explicit Traffic(unsigned seed) : random_(seed) {}

    Message Next(bool echoAllowed, bool programAllowed) {
        for (;;) {
            Message m = Pick();
            if (m.echoBytes > 0 && !echoAllowed) continue;
            if (m.startsProgram && !programAllowed) continue;
            return m;
        }
    }

private:
    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    static std::string Text(const char* prefix, int value) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%d)", prefix, value);
        return text;
    }

    Message Pick() {
        const int roll = Below(100);
        if (roll < 28) {  // brightness, now and then out of range
            const int level = Below(10) == 0 ? Below(400) : 6 + Below(151);
            return {Text("@LB(", level), 0, false};
        }
        if (roll < 62) {  // hot keys without a program
            static const int keys[] = {37, 40, 41, 42, 49, 54, 66, 2, 57, 200, 65, 0};
            return {Text("@SK(", keys[Below(12)]), 0, false};
        }
        if (roll < 68) return {Text("@SK(", 66), 0, false};  // WAN reports are the probes
        if (roll < 76) {
            const int mode = Below(6) == 0 ? 2 : Below(2);
            return {Text("@SM(", mode), mode < 2 ? 2 : 0, false};
        }
        if (roll < 81) return {Text("@BT(", Below(8) == 0 ? Below(20) : Below(2)), 2, false};
        if (roll < 86) return {Text("@CM(", Below(8) == 0 ? Below(5) : Below(2)), 2, false};
        if (roll < 93) {  // malformed or foreign
            static const char* junk[] = {"xx)", "@ZZ(5)", "@SK()", "@LB(99999999999)", "@SK(4x)",
                                         "@XH(1)", "@TC(0)", "@SK(@TC(1)", "))((", "@SK(3x)"};
            return {junk[Below(10)], 0, false};
        }
        // Keys that start programs (devcon for key 33), the calibration request.
        // Not explorer (key 51): it comes from the Windows folder, and Wine's
        // own would open a window for every press.
        static const int starters[] = {33, 33, 52, 53, 56, 67, 68, 69, 70, 81, 82, 85};
        if (Below(13) == 0) return {"@TC(1)", 0, true};
        return {Text("@SK(", starters[Below(12)]), 0, true};
    }

    std::mt19937 random_;
};

// --- memory of the panel ---

// The Windows view: working set.
double WorkingSetMb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return 0;
    return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

std::string ReadSmallFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (text.size() < 65536 && ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(f);
    return text;
}

// True when a Linux process belongs to this Wine session: its environment
// names the same prefix. Other sessions (a test run beside this one, another
// user's) run panels from folders of the same name, since each wineserver
// numbers its processes from the start.
bool InThisSession(const std::string& linuxPid) {
    char prefix[1024] = {};
    const DWORD length = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    if (length == 0 || length >= sizeof prefix) return true;  // nothing to tell them apart by
    std::string environment = ReadSmallFile(std::string("Z:\\proc\\") + linuxPid + "\\environ");
    const std::string nul(1, '\0');
    return (nul + environment).find(nul + "WINEPREFIX=" + prefix + nul) != std::string::npos;
}

// The Linux process that runs the panel: its command line names the soak
// folder's TavWin.exe, and it runs in this Wine session. Empty when /proc
// cannot be read.
std::string FindLinuxProcess(const std::string& folderName) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::string result;
    do {
        const char* name = found.cFileName;
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name)) continue;
        std::string cmdline = ReadSmallFile(std::string("Z:\\proc\\") + name + "\\cmdline");
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        if (cmdline.find(folderName) != std::string::npos && cmdline.find("TavWin.exe") != std::string::npos &&
            InThisSession(name)) {
            result = name;
            break;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return result;
}

// VmRSS of a Linux process in MB; 0 when unknown.
double LinuxRssMb(const std::string& linuxPid) {
    if (linuxPid.empty()) return 0;
    const std::string status = ReadSmallFile("Z:\\proc\\" + linuxPid + "\\status");
    const size_t at = status.find("VmRSS:");
    if (at == std::string::npos) return 0;
    return std::atof(status.c_str() + at + 6) / 1024.0;
}

// --- bookkeeping ---

struct Sample {
    double seconds;
    int handles;
    double rssMb;
    double workingSetMb;
};

// A figure over the run, after the first fifth (warming up). A heap that
// settles moves up and down; a leak moves the floor with the work done. So
// the lowest sample of the last third (`end`) is compared with the lowest of
// the first half (`base`): settling keeps `end - base` within the range it
// moves in, however it is timed; a leak lifts it with every cycle.
struct Growth {
    double base = 0, end = 0, low = 0, high = 0;
    bool any = false;
    double grown() const { return end - base; }
};

template <typename Get>
Growth MeasureGrowth(const std::vector<Sample>& samples, Get get) {
    Growth g;
    std::vector<double> v;
    const double start = samples.empty() ? 0 : samples.back().seconds / 5;
    for (const Sample& x : samples)
        if (x.seconds >= start && get(x) > 0) v.push_back(get(x));
    if (v.size() < 3) return g;
    g.any = true;
    g.base = *std::min_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
    g.end = *std::min_element(v.end() - static_cast<std::ptrdiff_t>(v.size() / 3), v.end());
    g.low = *std::min_element(v.begin(), v.end());
    g.high = *std::max_element(v.begin(), v.end());
    return g;
}

// The planted leak of TAV_SOAK_PLANTED_LEAK_KB: memory committed and
// written inside the panel's process, never freed.
class PlantedLeak {
public:
    explicit PlantedLeak(HANDLE process) : process_(process) {
        char text[32] = {};
        if (GetEnvironmentVariableA("TAV_SOAK_PLANTED_LEAK_KB", text, sizeof text) > 0)
            bytes_ = static_cast<size_t>(std::max(0L, std::atol(text))) * 1024;
        if (bytes_ > 0) std::printf("soak: planting a leak of %zu KB a cycle in the panel\n", bytes_ / 1024);
    }
    void Grow() {
        if (bytes_ == 0) return;
        void* at = VirtualAllocEx(process_, nullptr, bytes_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (at == nullptr) return;
        const std::vector<char> fill(bytes_, 0x5A);
        SIZE_T written = 0;
        WriteProcessMemory(process_, at, fill.data(), fill.size(), &written);
    }

private:
    HANDLE process_;
    size_t bytes_ = 0;
};

class Failures {
public:
    void Add(const std::string& what, double seconds) {
        ++count_;
        if (kept_.size() < 25) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%7.1f s  ", seconds);
            kept_.push_back(stamp + what);
            std::printf("soak: FAIL %s%s\n", stamp, what.c_str());
            std::fflush(stdout);
        }
    }
    int count() const { return count_; }
    const std::vector<std::string>& kept() const { return kept_; }

private:
    int count_ = 0;
    std::vector<std::string> kept_;
};

std::string Join(const std::vector<std::string>& v, size_t from, size_t n) {
    std::string s;
    for (size_t i = from; i < std::min(v.size(), from + n); ++i) s += (i > from ? " | " : "") + v[i];
    return s;
}

// --- the soak folder ---

// A registry value (name nullptr: the key's default value) for the life of
// the object; what was there before (or nothing) comes back afterwards.
class RegistryValue {
public:
    RegistryValue(HKEY root, std::string subkey, const char* name, const std::string& value)
        : root_(root), subkey_(std::move(subkey)), name_(name ? name : ""), named_(name != nullptr) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root_, subkey_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            existed_ = true;
            char old[1024] = {};
            DWORD size = sizeof old - 1, type = 0;
            if (RegQueryValueExA(key, valueName(), nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ) {
                hadValue_ = true;
                old_ = old;
            }
            RegCloseKey(key);
        }
        if (RegCreateKeyExA(root_, subkey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        ok_ = RegSetValueExA(key, valueName(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~RegistryValue() {
        if (!existed_) {
            RegDeleteKeyA(root_, subkey_.c_str());
            return;
        }
        HKEY key = nullptr;
        if (RegOpenKeyExA(root_, subkey_.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
        if (hadValue_)
            RegSetValueExA(key, valueName(), 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                           static_cast<DWORD>(old_.size() + 1));
        else
            RegDeleteValueA(key, valueName());
        RegCloseKey(key);
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;
    bool ok() const { return ok_; }

private:
    const char* valueName() const { return named_ ? name_.c_str() : nullptr; }
    HKEY root_;
    std::string subkey_, name_;
    bool named_, existed_ = false, hadValue_ = false, ok_ = false;
    std::string old_;
};

// Stand-ins for everything a key can start; the consoles open with the
// stand-in "mmc.exe" (from the system folder, where Wine has none, so those
// keys start nothing), the browser through its App Paths entry. Wine runs
// its own browser in place of any program of that name unless told to
// prefer the native one: for the run it is told so.
struct SoakFolder {
    panel_test::PanelFolder folder;
    std::vector<std::unique_ptr<RegistryValue>> registry;

    SoakFolder() {
        const std::string recorder = sim::TestBinDir() + "\\ProgramRecorder.exe";
        for (const char* name : {"devcon.exe", "TavCam.exe"})
            CopyFileA(recorder.c_str(), folder.file(name).c_str(), FALSE);
        for (const char* batch : {"ps.bat", "nps.bat"})
            panel_test::WriteText(folder.file(batch),
                                  std::string("@echo ") + batch + "^|%*>>\"%~dp0started.log\"\r\n");
        for (const char* console : {"devmgmt.msc", "compmgmt.msc", "diskmgmt.msc"})
            panel_test::WriteText(folder.file(console), "");
        panel_test::WriteText(folder.file("TavFn.dat"),
                              "user1.exe\r\nuser1.exe\r\nuser1\r\nuser2.exe\r\nuser2.exe\r\nuser2\r\n"
                              "\r\n\r\n\r\n\r\n\r\n\r\nuser 5.exe\r\nuser 5.exe\r\nuser 5\r\n");
        registry.push_back(std::make_unique<RegistryValue>(HKEY_CLASSES_ROOT, ".msc", nullptr, "TavSoakConsole"));
        registry.push_back(std::make_unique<RegistryValue>(
            HKEY_CLASSES_ROOT, "TavSoakConsole\\shell\\open\\command", nullptr,
            "\"" + folder.file("mmc.exe") + "\" \"%1\""));
        registry.push_back(std::make_unique<RegistryValue>(
            HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE",
            nullptr, folder.file("IEXPLORE.EXE")));
        registry.push_back(std::make_unique<RegistryValue>(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides",
                                                           "iexplore.exe", "native"));
    }
    ~SoakFolder() {
        registry.clear();
        RegDeleteTreeA(HKEY_CLASSES_ROOT, "TavSoakConsole");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "TavSoakConsole");
    }
    bool ok() const {
        for (const auto& r : registry)
            if (!r->ok()) return false;
        return true;
    }
};

// --- the run ---

int Run(int seconds, double inboundCeiling) {
    std::printf("soak: %d s, suspend/resume every %.0f s, inbound up to %.0f B/s, echoes within %.0f B/s\n",
                seconds, kCyclePeriodMs / 1000, inboundCeiling, kEchoBytesPerSecond);
    std::fflush(stdout);
    Failures failures;
    sim::SimulatedController controller;
    if (!controller.Plug()) {
        std::printf("soak: the simulated controller could not serve its pipes\n");
        return 2;
    }
    SoakFolder soak;
    if (!soak.ok()) std::printf("soak: note: a registry stand-in entry could not be set\n");
    harness::RecordingWindow aging("TavAging");
    panel_test::Panel panel(soak.folder);
    if (!panel.Start()) {
        std::printf("soak: TavWin did not start\n");
        return 2;
    }
    const HWND wnd = panel.wnd();
    const DWORD pid = panel.pid();
    const std::string folderPath = soak.folder.dir().path();
    const std::string folderName = folderPath.substr(folderPath.find_last_of('\\') + 1);
    if (!harness::WaitFor([&] { return controller.SyncRequests() > 0; }, 10000) ||
        !harness::WaitFor([&] { return controller.WaitForCommand("E7", 0) >= 0; }, 5000)) {
        std::printf("soak: TavWin did not synchronise\n");
        return 2;
    }
    harness::PumpMessages(1500);
    const std::string linuxPid = FindLinuxProcess(folderName);

    Traffic traffic(20240613u);
    std::mt19937 random(99u);
    const double start = NowMs();
    auto elapsed = [&] { return (NowMs() - start) / 1000.0; };

    // The controller's records are forgotten at every suspend so that each
    // look at them stays small; totals are kept here.
    std::vector<sim::DecodedCommand> commands;
    size_t scanned = 0;
    long commandsTotal = 0, reportsTotal = 0;
    auto refresh = [&] { commands = controller.Commands(); };
    long cutShort = 0;
    auto forget = [&] {
        refresh();
        commandsTotal += static_cast<long>(commands.size());
        for (const sim::DecodedCommand& c : commands) cutShort += c.complete ? 0 : 1;
        reportsTotal += static_cast<long>(controller.Reports().size());
        controller.ClearRecords();
        commands.clear();
        scanned = 0;
    };

    enum class Phase { Running, Suspended, AwaitingPushes } phase = Phase::Running;
    double nextCycle = start + kCyclePeriodMs, resumeAt = 0;
    size_t resumeFrom = 0;
    double resumedAt = 0, resumedAtSim = 0, shortDoneMs = -1, slowestShortMs = 0, slowestFullMs = 0;
    int resumeEvent = 0;
    std::vector<std::string> expectedShort;

    // The probe: one WAN report with a value of its own in flight at a time.
    int probeValue = 1;
    bool probePending = false, probeSpansSuspend = false;
    double probeSentAt = 0, probeSentAtSim = 0, nextProbe = start, pausedMs = 0;
    std::vector<double> echoDelays;
    long probesLost = 0;

    double lastTick = NowMs(), inboundBudget = 0, echoTokens = 0, lastProgram = 0;
    double nextAnswer = 0, nextSettings = 0, nextSample = start, nextBoxCheck = 0, nextScan = 0;
    const double sampleEveryMs = std::min(kSampleEveryMs, seconds * 1000.0 / 30);
    PlantedLeak plantedLeak(panel.process().handle());
    long messages = 0, inboundBytes = 0, programKeys = 0, cycles = 0, pushesChecked = 0;
    long settingsReads = 0, settingsBusy = 0, answers = 0;
    double worstAnswerMs = 0;
    int fullPushNotices = 0;
    std::vector<Sample> samples;
    bool alive = true;

    auto power = [&](WPARAM event) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(wnd, WM_POWERBROADCAST, event, 0, SMTO_NORMAL, kAnswerLimitMs, &result))
            failures.Add("no answer to WM_POWERBROADCAST " + std::to_string(event), elapsed());
        else if (result != 1)
            failures.Add("WM_POWERBROADCAST " + std::to_string(event) + " answered " + std::to_string(result),
                         elapsed());
    };

    while (alive && (NowMs() - start < seconds * 1000.0 || phase != Phase::Running)) {
        const double now = NowMs();
        const double dt = now - lastTick;
        lastTick = now;

        // The probe's echo tells how far behind the panel is.
        if (now >= nextScan) {
            nextScan = now + 20;
            refresh();
            for (; scanned < commands.size(); ++scanned) {
                const sim::DecodedCommand& c = commands[scanned];
                if (probePending && c.code == 0xE4 && c.Value() == probeValue) {
                    if (!probeSpansSuspend) echoDelays.push_back(c.ms - probeSentAtSim);
                    probePending = false;
                    nextProbe = now + kProbeEveryMs;
                }
            }
        }
        if (probePending && phase != Phase::Suspended && now - probeSentAt > kProbeLostMs) {
            // Its bytes were dropped (the panel's queue was full) or its frame
            // was cut: send another.
            probePending = false;
            if (!probeSpansSuspend) ++probesLost;
        }
        if (!probePending && now >= nextProbe && phase != Phase::Suspended) {
            probeValue = probeValue % 254 + 2;  // 2..255: never a value a push sends
            probeSentAtSim = controller.ElapsedMs();
            if (controller.SendText("@PE(" + std::to_string(probeValue) + ")")) {
                probePending = true;
                probeSpansSuspend = false;
                probeSentAt = now;
                ++messages;
            }
        }
        const bool lagging = probePending && phase != Phase::Suspended && now - probeSentAt > kMaxEchoLagMs;
        if (lagging) pausedMs += dt;

        // Traffic: inbound budget, echo tokens, one program start per gap.
        inboundBudget = lagging ? 0 : std::min(inboundBudget + dt * inboundCeiling / 1000.0, 400.0);
        echoTokens = std::min(echoTokens + dt * kEchoBytesPerSecond / 1000.0, 24.0);
        std::string batch;
        while (inboundBudget >= 8) {
            const bool programAllowed = now - lastProgram >= kProgramKeyGapMs;
            const Message m = traffic.Next(echoTokens >= 3, programAllowed);
            if (m.startsProgram) {
                lastProgram = now;
                ++programKeys;
            }
            echoTokens -= m.echoBytes;
            inboundBudget -= static_cast<double>(m.text.size());
            batch += m.text;
            ++messages;
        }
        if (!batch.empty() && controller.SendText(batch)) inboundBytes += static_cast<long>(batch.size());
        harness::PumpMessages(5);

        // The panel lives and answers.
        if (now >= nextAnswer) {
            nextAnswer = now + 250;
            if (!panel.process().Running()) {
                failures.Add("TavWin ended", elapsed());
                alive = false;
                break;
            }
            const double t0 = NowMs();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerLimitMs, &result)) {
                failures.Add("TavWin did not answer within 30 s", elapsed());
            } else {
                ++answers;
                worstAnswerMs = std::max(worstAnswerMs, NowMs() - t0);
            }
        }
        // The settings file is whole whenever it is read.
        if (now >= nextSettings) {
            nextSettings = now + 100;
            std::vector<uint8_t> record;
            if (!ReadSettings(soak.folder.file("TavWin.dat"), record, settingsBusy))
                failures.Add("TavWin.dat did not open for a second", elapsed());
            ++settingsReads;
            if (record.size() != 256 || panel_test::WordAt(record, 0) != 0x20080117u)
                failures.Add("TavWin.dat read with " + std::to_string(record.size()) + " bytes, first word " +
                                 std::to_string(panel_test::WordAt(record, 0)),
                             elapsed());
        }
        if (now >= nextBoxCheck) {
            nextBoxCheck = now + 1000;
            if (HWND box = panel_test::FindMessageBox(pid, "TavWin")) {
                failures.Add("message box: " + panel_test::MessageBoxText(box), elapsed());
                panel_test::PressMessageBoxButton(box, IDOK, 2000);
            }
        }
        if (now >= nextSample) {
            nextSample = now + sampleEveryMs;
            samples.push_back(Sample{elapsed(), panel_test::HandleCount(pid), LinuxRssMb(linuxPid),
                                     WorkingSetMb(panel.process().handle())});
            if (samples.size() % 12 == 0)
                std::printf("soak: %4.0f s  %ld cycles, %d failures, %d handles, %.1f MB resident\n",
                            elapsed(), cycles, failures.count(), samples.back().handles,
                            samples.back().rssMb);
        }

        // The suspend/resume cycle.
        if (phase == Phase::Running && now >= nextCycle && NowMs() - start < seconds * 1000.0) {
            ++cycles;
            plantedLeak.Grow();
            forget();
            if (probePending) probeSpansSuspend = true;
            if (random() % 3 == 0) power(0);  // PBT_APMQUERYSUSPEND first
            power(4);                         // PBT_APMSUSPEND: saves
            resumeAt = now + 200 + random() % 600;
            phase = Phase::Suspended;
        } else if (phase == Phase::Suspended && now >= resumeAt) {
            // The resume reads the settings again and pushes them. (A suspend
            // that came while the panel waited inside a parse run, for the
            // aging tool's answer, ends that run, but the report in hand
            // finishes its own steps: read the file now.)
            std::vector<uint8_t> stored;
            ReadSettings(soak.folder.file("TavWin.dat"), stored, settingsBusy);
            expectedShort = ShortPush(ValuesFrom(stored));
            resumeFrom = DecodeBytes(controller.ReceivedBytes()).size();
            resumedAt = NowMs();
            resumedAtSim = controller.ElapsedMs();
            shortDoneMs = -1;
            static const WPARAM resumes[] = {6, 7, 18, 18};
            const WPARAM event = resumes[random() % 4];
            resumeEvent = static_cast<int>(event);
            power(event);
            if (event == 18 && random() % 2 == 0) power(7);  // acted on once only
            phase = Phase::AwaitingPushes;
        } else if (phase == Phase::AwaitingPushes && now >= resumedAt + 200 && now < nextScan) {
            const std::vector<sim::DecodedCommand> commands = DecodeBytes(controller.ReceivedBytes());
            std::vector<size_t> at;
            for (size_t i = resumeFrom; i < commands.size(); ++i)
                if (commands[i].code == 0xE9) at.push_back(i);
            const bool complete = at.size() >= 2 && at[1] + 7 <= commands.size();
            // When the looks (every 20 ms) found each push whole.
            if (shortDoneMs < 0 && !at.empty() && at[0] + 7 <= commands.size()) shortDoneMs = NowMs() - resumedAt;
            if (complete) {
                // On the controller's clock, to the last report come so far:
                // this loop's own delays on a loaded machine do not count.
                const std::vector<sim::OutputReport> reports = controller.Reports();
                const double fullMs = (reports.empty() ? controller.ElapsedMs() : reports.back().ms) - resumedAtSim;
                const double shortMs = shortDoneMs;
                std::vector<std::string> shortPush;
                for (size_t i = 0; i < 7; ++i) shortPush.push_back(commands[at[0] + i].Text());
                if (!PushShape(commands, at[0]) || shortPush != expectedShort)
                    failures.Add("short push " + std::to_string(cycles) + ": " + Join(shortPush, 0, 7) +
                                     "; expected " + Join(expectedShort, 0, 7),
                                 elapsed());
                if (!PushShape(commands, at[1]))
                    failures.Add("full push " + std::to_string(cycles) + " broken: " +
                                     commands[at[1]].Text() + " ...",
                                 elapsed());
                if (at.size() > 2)
                    failures.Add("more than two pushes after resume " + std::to_string(cycles), elapsed());
                if (fullMs > kPushLateMs)
                    failures.Add("pushes after resume " + std::to_string(cycles) + " (event " +
                                     std::to_string(resumeEvent) + ") done only " +
                                     std::to_string(static_cast<int>(fullMs)) + " ms later",
                                 elapsed());
                pushesChecked += 2;
                slowestShortMs = std::max(slowestShortMs, shortMs);
                slowestFullMs = std::max(slowestFullMs, fullMs);
            } else if (NowMs() - resumedAt > kPushMissingMs) {
                std::vector<std::string> tail;
                for (size_t i = resumeFrom; i < commands.size() && tail.size() < 12; ++i)
                    tail.push_back(commands[i].Text());
                failures.Add("pushes after resume " + std::to_string(cycles) + " (event " +
                                 std::to_string(resumeEvent) + ") missing: " + std::to_string(at.size()) +
                                 " begun; then " + Join(tail, 0, 12),
                             elapsed());
            }
            if (complete || NowMs() - resumedAt > kPushMissingMs) {
                phase = Phase::Running;
                nextCycle = std::max(nextCycle + kCyclePeriodMs, NowMs() + 500);
            }
        }
    }
    forget();
    const double ranSeconds = elapsed();

    // The aging tool hears of every full push: the start-up one and one per
    // resume acted on.
    harness::PumpMessages(1500);
    for (const auto& r : aging.received())
        if (r.message == kAgingNotice && r.lParam == 0x00E00000) ++fullPushNotices;
    if (alive && fullPushNotices != cycles + 1)
        failures.Add("aging tool heard of " + std::to_string(fullPushNotices) + " full pushes, expected " +
                         std::to_string(cycles + 1),
                     ranSeconds);

    const Growth handles = MeasureGrowth(samples, [](const Sample& s) { return static_cast<double>(s.handles); });
    const Growth rss = MeasureGrowth(samples, [](const Sample& s) { return s.rssMb; });
    const Growth ws = MeasureGrowth(samples, [](const Sample& s) { return s.workingSetMb; });
    const std::vector<std::string> started = soak.folder.Started();

    std::printf("\n== soak figures (%.0f s)\n", ranSeconds);
    std::printf("%-34s %ld messages, %ld bytes (%.0f B/s), %ld program keys, paused %.0f%% of the time\n",
                "inbound", messages, inboundBytes, inboundBytes / ranSeconds, programKeys,
                100.0 * pausedMs / (ranSeconds * 1000.0));
    std::printf("%-34s %ld reports, %ld commands, %ld cut short by another\n", "outbound",
                reportsTotal, commandsTotal, cutShort);
    if (!echoDelays.empty()) {
        std::sort(echoDelays.begin(), echoDelays.end());
        std::printf("%-34s n=%zu median %.0f ms, p99 %.0f ms, max %.0f ms, %ld lost\n",
                    "report -> echo (WAN probe)", echoDelays.size(), echoDelays[echoDelays.size() / 2],
                    echoDelays[std::min(echoDelays.size() - 1, echoDelays.size() * 99 / 100)],
                    echoDelays.back(), probesLost);
    }
    std::printf("%-34s %ld cycles, %ld pushes checked, %d full-push notices\n", "suspend/resume", cycles,
                pushesChecked, fullPushNotices);
    std::printf("%-34s short push done %.0f ms, full push done %.0f ms after the resume (slowest)\n",
                "push delays", slowestShortMs, slowestFullMs);
    std::printf("%-34s %ld answered, slowest %.0f ms\n", "WM_NULL", answers, worstAnswerMs);
    std::printf("%-34s %ld reads, %ld opens refused for a moment\n", "TavWin.dat", settingsReads, settingsBusy);
    std::map<std::string, int> byProgram;
    for (const std::string& line : started) ++byProgram[line.substr(0, line.find('|'))];
    std::string programs;
    for (const auto& p : byProgram) programs += " " + p.first + " " + std::to_string(p.second);
    std::printf("%-34s %zu stand-in starts:%s\n", "programs started", started.size(), programs.c_str());
    std::printf("%-34s %zu, lowest of the settled first half and of the last third compared\n", "samples",
                samples.size());
    if (handles.any)
        std::printf("%-34s lowest %.0f -> %.0f, range %.0f..%.0f\n", "handle count", handles.base, handles.end,
                    handles.low, handles.high);
    if (rss.any)
        std::printf("%-34s lowest %.1f MB -> %.1f MB, range %.1f..%.1f MB\n", "resident set (VmRSS)", rss.base,
                    rss.end, rss.low, rss.high);
    else
        std::printf("%-34s not readable\n", "resident set (VmRSS)");
    if (ws.any) std::printf("%-34s lowest %.1f MB -> %.1f MB\n", "working set", ws.base, ws.end);

    if (handles.any && handles.grown() > kHandleAllowance)
        failures.Add("handle count grew by " + std::to_string(handles.grown()), ranSeconds);
    if (rss.any && rss.grown() > std::max(kRssAllowanceMb, rss.base * 0.20))
        failures.Add("resident set grew by " + std::to_string(rss.grown()) + " MB", ranSeconds);
    if (!handles.any) failures.Add("no handle count samples", ranSeconds);
    if (cycles == 0) failures.Add("no suspend/resume cycle ran", ranSeconds);

    // Companions the keys left running go now.
    for (const char* title : {"TavBat", "TavTimer", "TavFn"})
        while (HWND w = FindWindowA(nullptr, title)) {
            PostMessageA(w, WM_QUIT, 0, 0);
            if (!harness::WaitForNoWindow(title, 3000)) break;
        }
    std::printf("verdict: %s (%d failures)\n", failures.count() == 0 ? "PASS" : "FAIL", failures.count());
    return failures.count() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 600;
    const double inbound = argc > 2 ? std::max(100.0, std::atof(argv[2])) : kDefaultInboundBytesPerSecond;
    setvbuf(stdout, nullptr, _IONBF, 0);
    return Run(seconds, inbound);
}
