// The simulated controller under Wine, seen from a process that loaded the
// stand-in hid.dll and setupapi.dll from its own folder and makes the
// panel's calls (HidLinkProbe): enumeration, ids, product string, the sync
// exchange, input reports as a HID device sends them, unplugging.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleChild.h"
#include "Harness.h"
#include "SimulatedController.h"

using simtest::ConsoleChild;

namespace {

// Built during static initialization, before any test runs. FindController compares the probe's
// answer with this exact text, so path and spelling must match what the enumeration returns.
const std::string kControllerPath = sim::InterfacePath(sim::SimInterfaces()[sim::kControllerIndex]);

// Relies on getline, so an empty text gives no parts and a trailing separator adds no empty last
// part, while "a||b" does keep its empty middle part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// "read 9 00 54 61" -> the bytes; empty for anything else.
sim::Report ReadBytes(const std::string& answer) {
    // Takes the count first and the hex bytes after it, so the two can be checked against each
    // other at the end.
    sim::Report bytes;
    std::istringstream in(answer);
    std::string word;
    std::size_t n = 0;
    in >> word >> n;
    // "read timeout" and "read fail 109" get past this check, but their second word is no number:
    // the stream fails with n set to 0, the loop below reads nothing, and the result is empty as
    // well.
    if (word != "read") return bytes;
    std::string hex;
    while (in >> hex) bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
    // A line whose byte count disagrees with its own header comes back empty, so a truncated
    // answer fails the comparison in the test instead of passing as a shorter report.
    if (bytes.size() != n) bytes.clear();
    return bytes;
}

// Reports contain zero bytes, so the caller must build the string with an explicit length. From a
// bare literal, "\0TaVuM" would end at its first zero and give an empty report.
sim::Report R(const std::string& s) { return sim::Report(s.begin(), s.end()); }

// The probe in a folder of its own with the stand-ins beside it.
class SimLinkTest : public ::testing::Test {
protected:
    // The order matters: the program and the DLLs must both be in the folder before the probe
    // starts, because its imports are resolved while it loads. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        const std::string bin = sim::TestBinDir();
        ASSERT_TRUE(CopyFileA((bin + "\\HidLinkProbe.exe").c_str(), dir.file("HidLinkProbe.exe").c_str(),
                              FALSE))
            << bin;
        ASSERT_TRUE(sim::CopyStandInDlls(dir.path()));
        ASSERT_TRUE(probe.Start(dir.file("HidLinkProbe.exe"), "", dir.path()));
    }

    // Opens the controller the panel's way; true when found.
    bool FindController() {
        // The probe keeps the handle it found, and the write and read actions that follow use it.
        // A further "find" closes that handle before it searches again.
        const std::string answer = probe.Ask("find");
        return answer == "found " + kControllerPath + " " + sim::kControllerProduct;
    }

    // Declared before the probe so that it is destroyed after it: the folder object outlives the
    // child that was started from it.
    harness::WorkDir dir;
    ConsoleChild probe;
};

TEST_F(SimLinkTest, EnumerationListsTheInterfacesWhetherServedOrNot) {
    // The 3 is written out while the loop runs to kInterfaceCount, so adding an interface means
    // changing this text and the item count below too.
    std::string expected = "list 3 ";
    for (std::size_t i = 0; i < sim::kInterfaceCount; ++i) {
        expected += (i ? "|" : "") + sim::InterfacePath(sim::SimInterfaces()[i]);
    }
    EXPECT_EQ(probe.Ask("list"), expected);

    // Nobody serves them: every open fails, so there is no controller.
    const auto items = Split(probe.Ask("probe").substr(6), '|');
    // The six characters cut off above are "probe ", which leaves one item per interface between
    // the bars.
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // ERROR_FILE_NOT_FOUND is 2, so the first item reads "0:fail:2": the path is listed
        // although nothing answers behind it.
        EXPECT_EQ(items[i], std::to_string(i) + ":fail:" + std::to_string(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_EQ(probe.Ask("find"), "notfound");

    // Plugging in must not change the listing; it only decides whether an open succeeds.
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    EXPECT_EQ(probe.Ask("list"), expected);
}

TEST_F(SimLinkTest, IdsAndProductStringsComeFromTheInterface) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    // Interfaces 0 and 2 have the same ids and product string. Only the path tells them apart,
    // which is why the search also looks for MI_05.
    EXPECT_EQ(probe.Ask("probe"),
              "probe 0:04D8:010A:SimHW UMPC Ctrl|1:046D:C52B:USB Receiver|2:04D8:010A:SimHW UMPC Ctrl");
    // Each was opened once and closed again.
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            // The simulator may notice a close after the probe has already answered, so the counts
            // are polled rather than read once.
            for (const sim::InterfaceStatus& s : controller.Interfaces()) {
                if (s.open || s.closes != 1) return false;
            }
            return true;
        },
        3000));
    for (const sim::InterfaceStatus& s : controller.Interfaces()) EXPECT_EQ(s.opens, 1) << s.path;
}

TEST_F(SimLinkTest, ThePanelsSearchKeepsOnlyTheMi05InterfaceOpen) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    // The probe makes the counted calls in its own process and they are read here, so the test
    // compares differences and does not assume that the counters start at zero.
    const sim::StandInCounters before = sim::ReadStandInCounters();
    ASSERT_TRUE(FindController());
    ASSERT_TRUE(controller.WaitForPanel(10000));
    const auto status = controller.Interfaces();
    EXPECT_TRUE(status[sim::kControllerIndex].open);
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            // Interface 0 passes the id check and fails on its path, and interface 1 fails on its
            // ids. Both must have been closed again on the way to interface 2.
            const auto s = controller.Interfaces();
            return !s[0].open && s[0].closes == 1 && !s[1].open && s[1].closes == 1;
        },
        3000));

    // One device list, destroyed; the attributes of all three interfaces.
    const sim::StandInCounters after = sim::ReadStandInCounters();
    EXPECT_EQ(after.listsCreated - before.listsCreated, 1);
    EXPECT_EQ(after.listsDestroyed - before.listsDestroyed, 1);
    EXPECT_EQ(after.attributeQueries - before.attributeQueries, 3);
    // The product string is asked for once, when the probe reports its match; rejected interfaces
    // are dropped after the attribute query.
    EXPECT_EQ(after.productQueries - before.productQueries, 1);

    // Exclusive: a second search while the first holds it finds nothing.
    ConsoleChild second;
    ASSERT_TRUE(second.Start(dir.file("HidLinkProbe.exe"), "", dir.path()));
    // The probe opens with share mode 0, so the second one cannot open interface 2 and skips it,
    // and neither of the other two meets the conditions.
    EXPECT_EQ(second.Ask("find"), "notfound");
}

TEST_F(SimLinkTest, SyncRequestIsAnsweredWithTheSyncWordInAPaddedReport) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    // The probe puts a zero byte in front and fills up with zeros, so these six bytes still go out
    // as a 9-byte report.
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    // One leading zero, the five letters and three zeros of padding make 9 bytes. The request byte
    // E0 is not repeated in the answer.
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(std::string("\0TaVuM\0\0\0", 9)));
    EXPECT_EQ(controller.SyncRequests(), 1);
    const auto reports = controller.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes, R(std::string("\0\xE0TaVuM\0\0", 9)));
    EXPECT_EQ(controller.CommandTexts(), std::vector<std::string>{"E0 sync TaVuM"});
}

TEST_F(SimLinkTest, SyncRequestSplitAcrossReportsIsAnsweredOnce) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    // Eight bytes fill the report, so the request breaks off after "Ta" and the decoder has to
    // carry it over to the next report, which brings "VuM" and five zeros.
    EXPECT_EQ(probe.Ask("write E9 31 E1 33 43 E0 54 61"), "write ok 9");
    EXPECT_EQ(probe.Ask("write 56 75 4D"), "write ok 9");
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(std::string("\0TaVuM\0\0\0", 9)));
    // An answer given for each half would show up here as a second report.
    EXPECT_EQ(probe.Ask("read 300"), "read timeout");
    EXPECT_EQ(controller.SyncRequests(), 1);
    EXPECT_EQ(controller.CommandTexts(),
              (std::vector<std::string>{"E9 push-begin 1", "E1 brightness 3C", "E0 sync TaVuM"}));
}

TEST_F(SimLinkTest, AControllerThatNeverSyncsStaysSilent) {
    sim::SimOptions options;
    options.answerSync = false;
    sim::SimulatedController controller(options);
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    // Waiting until the request has arrived makes the timeout below prove silence and not just a
    // slow delivery.
    ASSERT_TRUE(controller.WaitForSyncRequest(10000));
    EXPECT_EQ(probe.Ask("read 500"), "read timeout");
    // Switched on, the next request is answered.
    controller.SetAnswerSync(true);
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(std::string("\0TaVuM\0\0\0", 9)));
    // Both requests count, the unanswered one too.
    EXPECT_EQ(controller.SyncRequests(), 2);
}

TEST_F(SimLinkTest, TextArrivesSplitAndPaddedOneReportPerRead) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    ASSERT_TRUE(controller.WaitForPanel(10000));

    struct Case {
        // The size includes the leading zero byte: 9 leaves room for 8 characters, so the 14 of
        // "@LB(60)@SK(66)" go out as 8 and then 6 plus two zeros.
        std::size_t reportSize;
        std::string text;
        // Offsets in the text at which a new report begins. The 4 parts "@LB(" from "120)"; the 5
        // in the last case falls where a report ends anyway and changes nothing.
        std::vector<std::size_t> cuts;
        // A zero followed by a digit is written as two literals, because an octal escape takes up
        // to three digits: "\0120)" would begin with the single character \012.
        std::vector<std::string> reads;
    } cases[] = {
        {9, "@LB(60)@SK(66)", {}, {std::string("\0@LB(60)@", 9), std::string("\0SK(66)\0\0", 9)}},
        {9, "@LB(120)", {4}, {std::string("\0@LB(\0\0\0\0", 9), std::string("\0" "120)\0\0\0\0", 9)}},
        {4, "@SK(49)", {}, {std::string("\0@SK", 4), std::string("\0(49", 4), std::string("\0)\0\0", 4)}},
        {2, "@TC(1)", {5}, {std::string("\0@", 2), std::string("\0T", 2), std::string("\0C", 2),
                            std::string("\0(", 2), std::string("\0" "1", 2), std::string("\0)", 2)}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(controller.SetReportSize(c.reportSize));
        ASSERT_TRUE(controller.SendText(c.text, c.cuts));
        ASSERT_TRUE(controller.WaitForSent(10000));
        for (const std::string& expected : c.reads) {
            EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(expected)) << c.text;
        }
        // Shows that no extra report follows, and that nothing is left over to be taken for the
        // first report of the next case.
        EXPECT_EQ(probe.Ask("read 200"), "read timeout") << c.text;
    }

    // Reports exactly as given: zeros anywhere, several in a row.
    ASSERT_TRUE(controller.SendReports({R(std::string("\0@S\0K(4", 7)), R(std::string("9)", 2))}));
    // These reports pass unchanged, with no padding and no zero put in front: the first read
    // returns 7 bytes and the second 2, starting with '9'.
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(std::string("\0@S\0K(4", 7)));
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R("9)"));

    // With one byte per report, only the leading zero would fit. Empty texts and empty reports are
    // refused as well.
    EXPECT_FALSE(controller.SetReportSize(1));
    EXPECT_FALSE(controller.SendText(""));
    EXPECT_FALSE(controller.SendReports({sim::Report{}}));
}

TEST_F(SimLinkTest, OutputReportsAreRecordedWithTimesAndDecoded) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    // A state push as the panel paces it: 8 bytes per report, commands
    // straddling reports.
    const char* reports[] = {"E9 31 E1 33 43 E4 30 31", "E5 30 E6 31 E8 30 E7 34"};
    for (const char* r : reports) {
        // The E4 command ends exactly with the first report and E5 opens the second, so here the
        // order across reports is tested without a command being cut.
        EXPECT_EQ(probe.Ask(std::string("write ") + r), "write ok 9");
        Sleep(40);
    }
    ASSERT_TRUE(controller.WaitForReports(2, 10000));
    const auto recorded = controller.Reports();
    ASSERT_EQ(recorded.size(), 2u);
    for (const sim::OutputReport& r : recorded) {
        EXPECT_EQ(r.bytes.size(), 9u);
        EXPECT_EQ(r.bytes[0], 0);
    }
    EXPECT_LT(recorded[0].qpc, recorded[1].qpc);
    EXPECT_LT(recorded[0].ms, recorded[1].ms);
    std::printf("two reports written 40 ms apart arrived %.1f ms apart\n",
                recorded[1].ms - recorded[0].ms);
    // The expected text is in pieces because a hex escape takes in all hex digits after it:
    // "\xE91" would be one value. The leading zero of each report is not among the received bytes.
    EXPECT_EQ(controller.ReceivedBytes(),
              R("\xE9" "1" "\xE1" "3C" "\xE4" "01" "\xE5" "0" "\xE6" "1" "\xE8" "0" "\xE7" "4"));
    EXPECT_EQ(controller.CommandTexts(),
              (std::vector<std::string>{"E9 push-begin 1", "E1 brightness 3C", "E4 wan 01",
                                        "E5 speed 0", "E6 bluetooth 1", "E8 camera 0",
                                        "E7 full-speed 4"}));
    // The result is the command's index: E9 is 0, E1 is 1, E4 is 2. The next call passes 3, which
    // lies past that match, and gets -1.
    EXPECT_EQ(controller.WaitForCommand("E4 wan 01", 0), 2);
    EXPECT_EQ(controller.WaitForCommand("E4", 0, 3), -1);

    // A command byte of another program runs to the next command byte, or
    // stands alone after a quiet spell.
    EXPECT_EQ(probe.Ask("write E2 30 35"), "write ok 9");
    // Only padding follows this command, so it is complete only after the quiet spell, and the
    // wait needs real time where the calls above could pass 0.
    EXPECT_GE(controller.WaitForCommand("E2 other 05", 10000), 0);

    controller.ClearRecords();
    EXPECT_TRUE(controller.Reports().empty());
    EXPECT_TRUE(controller.Commands().empty());
    EXPECT_EQ(controller.SyncRequests(), 0);
}

TEST_F(SimLinkTest, UnplugBreaksTheOpenHandleAndPlugBringsTheInterfaceBack) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    ASSERT_TRUE(controller.WaitForPanel(10000));

    // A read is waiting when the controller goes away.
    ASSERT_TRUE(probe.Send("read 5000"));
    Sleep(200);
    controller.Unplug();
    EXPECT_FALSE(controller.Plugged());
    std::string answer;
    ASSERT_TRUE(probe.ReadLine(5000, answer));
    // The pending read ends with the pipe's error, well before its own timeout could turn the
    // answer into "read timeout".
    EXPECT_EQ(answer, "read fail " + std::to_string(ERROR_BROKEN_PIPE));
    // rfind with position 0 tests for a prefix, so the error number is left open here.
    EXPECT_EQ(probe.Ask("read 100").rfind("read fail", 0), 0u);
    EXPECT_EQ(probe.Ask("write 41").rfind("write fail", 0), 0u);
    EXPECT_FALSE(controller.SendText("@SK(1)"));
    EXPECT_EQ(probe.Ask("find"), "notfound");

    ASSERT_TRUE(controller.Plug());
    // A new search is needed: plugging in again does not revive the old handle, which the failed
    // "find" above has already closed.
    ASSERT_TRUE(FindController());
    ASSERT_TRUE(controller.WaitForPanel(10000));
    ASSERT_TRUE(controller.SendText("@SK(66)"));
    EXPECT_EQ(ReadBytes(probe.Ask("read 3000")), R(std::string("\0@SK(66)\0", 9)));
}

TEST_F(SimLinkTest, AClosedInterfaceCanBeOpenedAgain) {
    sim::SimulatedController controller;
    ASSERT_TRUE(controller.Plug());
    for (int round = 1; round <= 3; ++round) {
        // The close is counted before the interface listens again: until it
        // does, an open finds it busy, as the panel's next attempt would.
        ASSERT_TRUE(harness::WaitFor([&] { return FindController(); }, 10000)) << round;
        ASSERT_TRUE(controller.WaitForPanel(10000));
        EXPECT_EQ(probe.Ask("close"), "closed");
        ASSERT_TRUE(controller.WaitForPanelGone(10000));
        // Text for a panel that is gone is refused, not queued.
        EXPECT_FALSE(controller.SendText("@SK(1)"));
        // The count runs on over the rounds, so round 2 waits for the second close.
        ASSERT_TRUE(harness::WaitFor(
            [&] { return controller.Interfaces()[sim::kControllerIndex].closes == round; }, 10000));
    }
    // Attempts that found the interface busy do not count as opens, however often FindController
    // had to retry.
    EXPECT_EQ(controller.Interfaces()[sim::kControllerIndex].opens, 3);
}

TEST_F(SimLinkTest, ASecondSimulatorCannotServeTheSamePipes) {
    sim::SimulatedController first;
    ASSERT_TRUE(first.Plug());
    sim::SimulatedController second;
    EXPECT_FALSE(second.Plug());
    EXPECT_FALSE(second.Plugged());
    ASSERT_TRUE(FindController());  // the first one still serves
    // The probe still holds its handle to the first simulator here; the names must become free all
    // the same.
    first.Unplug();
    EXPECT_TRUE(second.Plug());
}

TEST_F(SimLinkTest, UserShellAndCommonControlsWorkBesideTheStandIns) {
    // On failure the answer names the first call that did not work, such as "ui fail SetTimer".
    EXPECT_EQ(probe.Ask("ui", 20000), "ui ok");
}

TEST_F(SimLinkTest, ObserverHearsEveryEventInOrder) {
    sim::SimulatedController controller;
    std::mutex lock;
    std::vector<sim::SimEvent::Kind> kinds;
    // Set before Plug, or the Plugged event would be missed.
    controller.SetObserver([&](const sim::SimEvent& e) {
        // The search also opens and closes the other two interfaces, and their events would mix
        // into the expected sequence.
        if (e.interfaceIndex != sim::kControllerIndex) return;
        std::lock_guard<std::mutex> guard(lock);
        kinds.push_back(e.kind);
    });
    ASSERT_TRUE(controller.Plug());
    ASSERT_TRUE(FindController());
    EXPECT_EQ(probe.Ask("write E0 54 61 56 75 4D"), "write ok 9");
    EXPECT_FALSE(ReadBytes(probe.Ask("read 3000")).empty());
    EXPECT_EQ(probe.Ask("close"), "closed");
    // Without this wait, Unplug could overtake the close and change the order of the last two
    // events.
    ASSERT_TRUE(controller.WaitForPanelGone(10000));
    controller.Unplug();
    using K = sim::SimEvent::Kind;
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(kinds, (std::vector<K>{K::Plugged, K::Opened, K::Command, K::SyncAnswered, K::Sent,
                                     K::Closed, K::Unplugged}));
}

}  // namespace
