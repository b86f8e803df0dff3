// The simulated keyboard/system controller: serves the HID interfaces that
// the stand-in hid.dll and setupapi.dll present (SimInterfaces.h) as
// message-mode named pipes, plays the controller on the MI_05 interface and
// records everything the panel writes. For tests under Wine and for the
// ControllerSim program.
//
// Typical test:
//   sim::SimulatedController controller;
//   ASSERT_TRUE(controller.Plug());
//   ... start TavWin.exe from a folder holding sim::CopyStandInDlls(...) ...
//   ASSERT_TRUE(controller.WaitForSyncRequest(5000));
//   ASSERT_TRUE(controller.SendText("@LB(60)"));
//   EXPECT_GE(controller.WaitForCommand("E1 brightness 3C", 3000), 0);
//
// Every method may be called from any thread; waits take a time limit and
// return false (or -1) when it passes.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandDecoder.h"
#include "InputReports.h"
#include "SimInterfaces.h"

namespace sim {

// One output report the panel wrote to the controller interface.
struct OutputReport {
    std::vector<std::uint8_t> bytes;  // as written (the panel writes 9 bytes)
    LONGLONG qpc = 0;                 // QueryPerformanceCounter at arrival
    double ms = 0.0;                  // milliseconds since the simulator was made
};

// The state of one served interface (index as in SimInterfaces()).
struct InterfaceStatus {
    std::string path;
    bool served = false;           // the pipe exists (plugged in)
    bool open = false;             // a client holds it open now
    int opens = 0;                 // times a client opened it
    int closes = 0;                // times a client closed it
    std::size_t bytesWritten = 0;  // bytes clients wrote to it, all reports
};

// What an observer hears, on the simulator's own thread, in order.
struct SimEvent {
    enum class Kind {
        Plugged,       // the pipes exist
        Unplugged,     // the pipes are gone
        Opened,        // a client opened interface `interfaceIndex`
        Closed,        // the client closed it
        Command,       // the panel sent `command`
        SyncAnswered,  // a sync request was answered
        SyncIgnored,   // a sync request was left unanswered
        Sent,          // `report` went to the panel
        Dropped,       // `report` was dropped: the panel closed the interface first
    };
    Kind kind = Kind::Plugged;
    std::size_t interfaceIndex = kControllerIndex;
    DecodedCommand command;
    Report report;
    double ms = 0.0;
};

struct SimOptions {
    bool answerSync = true;                     // false: a controller that never syncs
    std::size_t reportSize = kDefaultReportSize;  // input report size, report id included
    std::string syncAnswer;                     // empty: the sync word itself
};

class SimulatedController {
public:
    explicit SimulatedController(SimOptions options = {});
    ~SimulatedController();  // unplugs
    SimulatedController(const SimulatedController&) = delete;
    SimulatedController& operator=(const SimulatedController&) = delete;

    // Creates the pipes and serves them: the controller is plugged in. False
    // (nothing served) when a pipe cannot be created, e.g. because another
    // simulator serves it. True at once when already plugged in.
    bool Plug();
    // Closes every pipe: a panel's open handle breaks, and opens fail until
    // the next Plug. Queued input reports are dropped.
    void Unplug();
    bool Plugged() const;

    void SetAnswerSync(bool answer);
    // Sizes outside kMinReportSize..kMaxReportSize are refused (false).
    bool SetReportSize(std::size_t size);
    std::size_t ReportSize() const;
    // What the controller answers to a sync request (split by the report
    // size); empty restores the sync word itself.
    void SetSyncAnswer(std::string text);

    // Sends text as input reports of the current report size, each padded
    // with zero bytes; `cuts` are offsets where a new report must begin
    // (SplitIntoReports). False, and nothing sent, when the panel does not
    // hold the controller interface open or the text is empty.
    bool SendText(std::string_view text, std::vector<std::size_t> cuts = {});
    // Sends each report exactly as given: one pipe message, one read of the
    // panel (1..kMaxReportSize bytes each; a report outside that is refused).
    bool SendReports(std::vector<Report> reports);
    // Waits until everything sent so far is in the pipe (or dropped).
    bool WaitForSent(DWORD ms) const;

    // What the panel sent to the controller interface, in arrival order.
    std::vector<OutputReport> Reports() const;
    // The non-zero bytes of those reports: the command stream.
    std::vector<std::uint8_t> ReceivedBytes() const;
    // The command stream decoded. A command of unknown length shows up when
    // the next command byte arrives or 150 ms after its last byte.
    std::vector<DecodedCommand> Commands() const;
    // Text() of each decoded command.
    std::vector<std::string> CommandTexts() const;
    // Sync requests (0xE0 and the sync word) seen so far.
    int SyncRequests() const;
    std::vector<InterfaceStatus> Interfaces() const;
    // The panel holds the controller interface open.
    bool PanelConnected() const;
    // Milliseconds since the simulator was made: the clock of every record.
    double ElapsedMs() const;

    bool WaitForPanel(DWORD ms) const;      // the controller interface is open
    bool WaitForPanelGone(DWORD ms) const;  // ... is not open
    bool WaitForBytes(std::size_t count, DWORD ms) const;    // ReceivedBytes().size() >= count
    bool WaitForReports(std::size_t count, DWORD ms) const;  // Reports().size() >= count
    bool WaitForSyncRequest(DWORD ms, int count = 1) const;  // SyncRequests() >= count
    // Index (>= from) of the first decoded command whose Text() begins with
    // `prefix` at a word boundary ("E1", "E1 brightness 2B"; TextMatches),
    // -1 when none came in time.
    int WaitForCommand(std::string_view prefix, DWORD ms, std::size_t from = 0) const;

    // Forgets reports, bytes, commands and the sync count (interface
    // counters stay).
    void ClearRecords();

    // Called on the simulator's thread for every event; keep it short and do
    // not call back into Plug/Unplug from it.
    void SetObserver(std::function<void(const SimEvent&)> observer);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The folder of the test doubles: TAV_TESTBIN_DIR, else the build's testbin.
std::string TestBinDir();
// Copies the stand-in hid.dll and setupapi.dll from TestBinDir() into
// `folder`, so that a program started there talks to the simulator (the
// session runs with WINEDLLOVERRIDES="hid,setupapi=n,b").
bool CopyStandInDlls(const std::string& folder);

// Calls counted by the stand-in DLLs of every process of the Wine session,
// while a SimulatedController (or anything else) keeps the counter block
// alive. Compare two readings: a run whose connect attempts fail must not
// leave device lists behind (listsCreated == listsDestroyed).
struct StandInCounters {
    long listsCreated = 0;       // SetupDiGetClassDevs
    long listsDestroyed = 0;     // SetupDiDestroyDeviceInfoList
    long detailQueries = 0;      // SetupDiGetDeviceInterfaceDetail
    long attributeQueries = 0;   // HidD_GetAttributes
    long productQueries = 0;     // HidD_GetProductString
};
StandInCounters ReadStandInCounters();

}  // namespace sim
