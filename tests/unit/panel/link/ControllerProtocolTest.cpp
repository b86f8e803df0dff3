#include "panel/link/ControllerProtocol.h"
#include "panel/res/PanelTimers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ctrl;
using Bytes = std::vector<uint8_t>;

// A panel that records what the protocol asks of it, in order.
class FakeHost : public ControllerLink, public ProtocolHost, public ProtocolSink {
public:
    // Link
    bool running = false;
    int opensToFail = 1000000;  // Open fails this many more times
    std::vector<std::string> openLabels;
    std::vector<Bytes> reports;
    std::string product = "ABCDEFGHIJ";
    CByteQueue queue;
    // Timers: id -> period while running
    std::map<int, unsigned> timers;
    // Everything else, in order
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> dispatched;
    HardwareSnapshot state;
    ControllerProtocol* protocol = nullptr;  // for the camera's commands
    static inline void* const kWindow = reinterpret_cast<void*>(0x1234);
    void* openWindow = nullptr;  // the notice window of the last open

    bool IsRunning() const override { return running; }
    bool Open(void* window) override {
        // The port the protocol tries now, under the label it shows.
        openLabels.push_back("XCOM" + std::to_string(protocol->portNumber()));
        openWindow = window;
        if (opensToFail > 0) {
            --opensToFail;
            return false;
        }
        running = true;
        return true;
    }
    void Close() override {
        running = false;
        log.push_back("close");
    }
    int WriteReport(const uint8_t* payload, int n) override {
        reports.emplace_back(payload, payload + n);
        return 1;
    }
    const char* Product() const override { return product.c_str(); }
    CByteQueue& Queue() override { return queue; }
    void StartTimer(int id, unsigned periodMs) override {
        timers[id] = periodMs;
        log.push_back("start " + std::to_string(id) + " " + std::to_string(periodMs));
    }
    void StopTimer(int id) override {
        timers.erase(id);
        log.push_back("stop " + std::to_string(id));
    }
    bool TimerRunning(int id) const override { return timers.count(id) != 0; }
    void SetLinkLabel(const char* text) override { log.push_back(std::string("label ") + text); }
    void EnableLinkLabel(bool enabled) override { log.push_back(enabled ? "enable" : "grey"); }
    void SetProductText(const char* text) override { log.push_back(std::string("product ") + text); }
    void OnControllerEvent(int kind, int value) override {
        dispatched.emplace_back(kind, value);
        if (onEvent) onEvent(kind, value);
    }
    // What a message's handler does besides (a wait that lets other
    // messages in, simulated).
    std::function<void(int kind, int value)> onEvent;
    HardwareSnapshot PushState() const override { return state; }
    void ApplyCameraPower() override {
        log.push_back("applyCamera");
        protocol->SendCommand(CMD_CAMERA_POWER, state.camera, 1);
    }
    void PowerCycleCamera() override {
        log.push_back("cycleCamera");
        protocol->SendCommand(CMD_CAMERA_POWER, 0, 1);
    }
    void ApplyLanPower() override { log.push_back("applyLan"); }
    void NotifyAgingTool(uint32_t code) override { log.push_back("notify " + std::to_string(code)); }

    bool Logged(const std::string& entry) const {
        for (const auto& e : log)
            if (e == entry) return true;
        return false;
    }
    void Receive(const std::string& text) {
        ASSERT_TRUE(queue.PutAll(reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<int>(text.size())));
    }
};

class Protocol : public ::testing::Test {
protected:
    Protocol() { host.protocol = &protocol; }

    // Runs the transmit timer until the ring is empty; every byte sent.
    Bytes Sent() {
        for (int guard = 0; guard < 1000 && !protocol.transmitRing().Empty(); ++guard)
            protocol.FlushTransmit();
        Bytes all;
        for (const Bytes& r : host.reports) all.insert(all.end(), r.begin(), r.end());
        host.reports.clear();
        return all;
    }
    // Opens the link at once and synchronises.
    void Synchronise() {
        host.opensToFail = 0;
        protocol.StartLink(FakeHost::kWindow);
        Sent();
        host.Receive(kSyncWord);
        protocol.OnHidLinkData();
        protocol.OnSyncTimer();
        ASSERT_TRUE(protocol.synchronised());
        Sent();
        host.log.clear();
    }

    FakeHost host;
    ControllerProtocol protocol{host, host, host};
};

Bytes Cmd(std::initializer_list<int> bytes) {
    Bytes b;
    for (int v : bytes) b.push_back(static_cast<uint8_t>(v));
    return b;
}

Bytes SyncRequest() {
    Bytes b{CMD_SYNC};
    for (int i = 0; i < kSyncWordLength; ++i) b.push_back(static_cast<uint8_t>(kSyncWord[i]));
    return b;
}

// --- connecting ---

TEST_F(Protocol, StartLinkWithoutControllerShowsNoLinkAndPolls) {
    protocol.StartLink(FakeHost::kWindow);
    EXPECT_EQ(host.openLabels, (std::vector<std::string>{"XCOM3"}));
    EXPECT_EQ(host.openWindow, FakeHost::kWindow);
    EXPECT_EQ(host.log, (std::vector<std::string>{"grey", "label XCOM-EO", "start 102 500"}));
    EXPECT_EQ(protocol.portNumber(), 4);
    EXPECT_FALSE(protocol.synchronised());
    EXPECT_TRUE(protocol.transmitRing().Empty());
}

TEST_F(Protocol, PortNumberRunsFrom3To32AndRound) {
    protocol.StartLink(FakeHost::kWindow);
    for (int i = 0; i < 31; ++i) protocol.OnSyncTimer();
    ASSERT_EQ(host.openLabels.size(), 32u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(host.openLabels[i], "XCOM" + std::to_string(3 + i));
    EXPECT_EQ(host.openLabels[30], "XCOM3");
    EXPECT_EQ(host.openLabels[31], "XCOM4");
    // Timer 102 keeps running while nothing answers.
    EXPECT_TRUE(host.TimerRunning(panel::kTimerSync));
    EXPECT_FALSE(host.Logged("stop 102"));
}

TEST_F(Protocol, SuccessAfterAFailureAt32ShowsXCOM3) {
    protocol.StartLink(FakeHost::kWindow);
    for (int i = 0; i < 29; ++i) protocol.OnSyncTimer();  // attempts XCOM4..XCOM32
    ASSERT_EQ(host.openLabels.back(), "XCOM32");
    EXPECT_EQ(protocol.portNumber(), 3);
    host.opensToFail = 0;
    host.log.clear();
    protocol.OnSyncTimer();
    EXPECT_EQ(host.openLabels.back(), "XCOM3");
    EXPECT_TRUE(host.Logged("label XCOM3"));
    EXPECT_EQ(protocol.portNumber(), 3);  // unchanged by a success
}

struct ProductCase {
    const char* product;
    const char* shown;
};

TEST_F(Protocol, ProductTextStartsAtTheSeventhCharacter) {
    const ProductCase cases[] = {
        {"ABCDEFGHIJ", "GHIJ"}, {"ABCDEFG", "G"}, {"ABCDEF", ""}, {"", ""}, {"USBHIDController", "Controller"},
    };
    for (const ProductCase& c : cases) {
        FakeHost h;
        ControllerProtocol p(h, h, h);
        h.protocol = &p;
        h.opensToFail = 0;
        h.product = c.product;
        EXPECT_TRUE(p.ConnectController());
        EXPECT_TRUE(h.Logged(std::string("product ") + c.shown)) << c.product;
    }
}

TEST_F(Protocol, ConnectQueuesTheSyncRequest) {
    host.opensToFail = 0;
    protocol.StartLink(FakeHost::kWindow);
    EXPECT_EQ(host.log, (std::vector<std::string>{"grey", "label XCOM3", "product GHIJ", "start 101 40",
                                                   "start 102 500"}));
    EXPECT_EQ(Sent(), SyncRequest());
    EXPECT_FALSE(host.TimerRunning(panel::kTimerTransmit));
}

TEST_F(Protocol, ConnectWhileTheLinkRunsCountsAsFailure) {
    host.running = true;
    EXPECT_FALSE(protocol.ConnectController());
    EXPECT_TRUE(host.openLabels.empty());
    EXPECT_TRUE(host.Logged("label XCOM-EO"));
}

// --- synchronising ---

TEST_F(Protocol, SyncWordMissingAsksAgainAndConsumesTheRing) {
    host.opensToFail = 0;
    protocol.StartLink(FakeHost::kWindow);
    Sent();
    host.Receive("xx@SK(49)TaVu");
    protocol.OnHidLinkData();
    host.log.clear();
    protocol.OnSyncTimer();
    EXPECT_FALSE(protocol.synchronised());
    EXPECT_TRUE(protocol.receiveRing().Empty());
    EXPECT_EQ(host.log, (std::vector<std::string>{"stop 102", "start 101 40", "start 102 500"}));
    EXPECT_EQ(Sent(), SyncRequest());
    EXPECT_TRUE(host.dispatched.empty());  // nothing is parsed before synchronisation

    // The rest of the word in the next check does not complete it: the first
    // part was consumed.
    host.Receive("M");
    protocol.OnHidLinkData();
    protocol.OnSyncTimer();
    EXPECT_FALSE(protocol.synchronised());

    // An answer holding the whole word does.
    host.Receive("ok TaVuM ok");
    protocol.OnHidLinkData();
    protocol.OnSyncTimer();
    EXPECT_TRUE(protocol.synchronised());
}

TEST_F(Protocol, SyncWordIsCaseSensitive) {
    host.opensToFail = 0;
    protocol.StartLink(FakeHost::kWindow);
    host.Receive("TAVUM tavum");
    protocol.OnHidLinkData();
    protocol.OnSyncTimer();
    EXPECT_FALSE(protocol.synchronised());
}

TEST_F(Protocol, SyncTimerWhileTheLinkIsClosedOnlyConnects) {
    protocol.StartLink(FakeHost::kWindow);
    host.log.clear();
    protocol.OnSyncTimer();
    EXPECT_EQ(host.openLabels.size(), 2u);
    EXPECT_EQ(host.log, (std::vector<std::string>{"label XCOM-EO"}));
}

TEST_F(Protocol, SynchronisedStepsInOrder) {
    host.opensToFail = 0;
    host.state = HardwareSnapshot{0, 100, 1, 0, 1, 0, 0};
    protocol.StartLink(FakeHost::kWindow);
    Sent();
    host.Receive("TaVuM");
    protocol.OnHidLinkData();
    host.timers[panel::kTimerStatePush] = 500;  // a push timer from earlier still runs
    host.log.clear();
    protocol.OnSyncTimer();
    ASSERT_TRUE(protocol.synchronised());
    const std::vector<std::string> expected = {
        "stop 102", "enable", "start 100 100", "start 101 40",  // the push queues bytes
        "applyCamera", "stop 113", "start 113 500",
    };
    EXPECT_EQ(host.log, expected);
    EXPECT_FALSE(host.TimerRunning(panel::kTimerSync));
    EXPECT_TRUE(host.TimerRunning(panel::kTimerParse));
}

// The controller goes (unplugged, re-enumerated) and comes back: the
// start-up's connection attempts, then synchronisation and both pushes.
TEST_F(Protocol, LinkLostClosesGreysAndConnectsAgainAsAtStartUp) {
    Synchronise();
    host.state = HardwareSnapshot{0, 100, 1, 0, 0, 0, 0};
    host.timers[panel::kTimerStatePush] = 500;  // a full push still pending
    protocol.SendCommand(CMD_BRIGHTNESS, 60, 2);
    host.log.clear();
    host.opensToFail = 2;  // gone for the first two attempts
    protocol.OnLinkLost();
    EXPECT_EQ(host.log, (std::vector<std::string>{"close", "stop 100", "stop 101", "stop 113", "grey",
                                                  "label XCOM-EO", "start 102 500"}));
    EXPECT_FALSE(protocol.synchronised());
    EXPECT_FALSE(host.running);
    EXPECT_TRUE(protocol.transmitRing().Empty()) << "what waited is not sent";

    // Commands while disconnected never reach the controller: the first
    // bytes it gets back are the sync request.
    protocol.SendCommand(CMD_SPEED_MODE, 1, 1);
    protocol.OnSyncTimer();  // XCOM4: still gone
    protocol.OnSyncTimer();  // XCOM5: back
    EXPECT_EQ(host.openLabels.back(), "XCOM5");
    EXPECT_EQ(Sent(), SyncRequest());
    host.Receive(kSyncWord);
    protocol.OnHidLinkData();
    host.log.clear();
    protocol.OnSyncTimer();
    ASSERT_TRUE(protocol.synchronised());
    EXPECT_TRUE(host.Logged("enable"));
    EXPECT_EQ(Sent(), Cmd({0xE9, '1', 0xE1, '6', '4', 0xE4, '0', '1', 0xE5, '0', 0xE6, '0', 0xE8, '0', 0xE7, '0'}));
    EXPECT_TRUE(host.TimerRunning(panel::kTimerStatePush)) << "the full push follows";
    EXPECT_TRUE(host.TimerRunning(panel::kTimerParse));
}

// --- transmit ---

TEST_F(Protocol, TenCommandsLeaveInReportsOf8_8_8_6) {
    for (int i = 0; i < 10; ++i) protocol.SendCommand(CMD_WAN_POWER, i, 2);
    EXPECT_EQ(host.timers[panel::kTimerTransmit], 40u);
    int flushes = 0;
    while (host.TimerRunning(panel::kTimerTransmit) && flushes < 100) {
        protocol.FlushTransmit();
        ++flushes;
    }
    EXPECT_EQ(flushes, 4);
    ASSERT_EQ(host.reports.size(), 4u);
    EXPECT_EQ(host.reports[0].size(), 8u);
    EXPECT_EQ(host.reports[1].size(), 8u);
    EXPECT_EQ(host.reports[2].size(), 8u);
    EXPECT_EQ(host.reports[3].size(), 6u);
    // The first report ends after the second byte of the third command; the
    // next begins with that command's last byte.
    EXPECT_EQ(host.reports[0], Cmd({0xE4, '0', '0', 0xE4, '0', '1', 0xE4, '0'}));
    EXPECT_EQ(host.reports[1][0], '2');
    EXPECT_EQ(host.reports[3], Cmd({0xE4, '0', '8', 0xE4, '0', '9'}));
}

TEST_F(Protocol, FlushWithNothingWaitingSendsNothingAndStops) {
    host.timers[panel::kTimerTransmit] = 40;
    protocol.FlushTransmit();
    EXPECT_TRUE(host.reports.empty());
    EXPECT_FALSE(host.TimerRunning(panel::kTimerTransmit));
}

TEST_F(Protocol, QueueingDoesNotRestartARunningTransmitTimer) {
    protocol.SendCommand(CMD_SPEED_MODE, 1, 1);
    protocol.SendCommand(CMD_SPEED_MODE, 0, 1);
    int starts = 0;
    for (const auto& e : host.log) starts += e == "start 101 40";
    EXPECT_EQ(starts, 1);
}

TEST_F(Protocol, CommandThatDoesNotFitIsDroppedWhole) {
    const Bytes filler(4090, 'x');
    protocol.QueueBytes(filler.data(), static_cast<int>(filler.size()));
    protocol.SendCommand(CMD_WAN_POWER, 1, 2);    // 4093 waiting
    protocol.SendCommand(CMD_BRIGHTNESS, 60, 2);  // 3 more do not fit: dropped
    protocol.SendCommand(CMD_SPEED_MODE, 1, 1);   // 2 fit exactly: 4095
    EXPECT_EQ(protocol.transmitRing().Count(), 4095);
    const Bytes sent = Sent();
    ASSERT_EQ(sent.size(), 4095u);
    EXPECT_EQ(Bytes(sent.end() - 5, sent.end()), Cmd({0xE4, '0', '1', 0xE5, '1'}));
    // Once drained, commands are taken again.
    protocol.SendCommand(CMD_BRIGHTNESS, 60, 2);
    EXPECT_EQ(Sent(), Cmd({0xE1, '3', 'C'}));
}

TEST_F(Protocol, ChunkLargerThanTheRingIsDropped) {
    const Bytes big(5000, 'y');
    protocol.QueueBytes(big.data(), static_cast<int>(big.size()));
    EXPECT_TRUE(protocol.transmitRing().Empty());
    EXPECT_FALSE(host.TimerRunning(panel::kTimerTransmit));
}

// --- receive and parse ---

TEST_F(Protocol, HidDataMovesTheQueueIntoTheRing) {
    host.Receive("@SK(49)");
    EXPECT_EQ(protocol.OnHidLinkData(), 1);
    EXPECT_EQ(protocol.receiveRing().Count(), 7);
    EXPECT_EQ(host.queue.Count(), 0);
}

TEST_F(Protocol, ParseDispatchesMessagesInArrivalOrder) {
    Synchronise();
    host.Receive("xx@SK(49)yy@LB(60)@ZZ(5)@CM(1)");
    protocol.OnHidLinkData();
    protocol.ParseReceived();
    EXPECT_EQ(host.dispatched, (std::vector<std::pair<int, int>>{{0, 49}, {2, 60}, {7, 1}}));
    EXPECT_TRUE(protocol.receiveRing().Empty());
}

TEST_F(Protocol, MessageSplitOverTwoParseRuns) {
    Synchronise();
    host.Receive("@LB(1");
    protocol.OnHidLinkData();
    protocol.ParseReceived();
    EXPECT_TRUE(host.dispatched.empty());
    host.Receive("20)");
    protocol.OnHidLinkData();
    protocol.ParseReceived();
    EXPECT_EQ(host.dispatched, (std::vector<std::pair<int, int>>{{2, 120}}));
}

TEST_F(Protocol, ParseTimerIsStoppedAndRearmed) {
    Synchronise();
    host.Receive("@SM(1)");
    protocol.OnHidLinkData();
    protocol.OnParseTimer();
    EXPECT_EQ(host.log, (std::vector<std::string>{"stop 100", "start 100 100"}));
    EXPECT_EQ(host.dispatched, (std::vector<std::pair<int, int>>{{5, 1}}));
}

// More than the receive ring holds arrives between two parse runs: the
// bytes that do not fit wait in the link queue and nothing is lost.
TEST_F(Protocol, BytesBeyondAFullReceiveRingWaitInTheQueue) {
    Synchronise();
    std::string burst;
    for (int i = 0; i < 598; ++i) burst += "@LB(60)";  // 4186 bytes
    host.Receive(burst);
    protocol.OnHidLinkData();
    EXPECT_EQ(protocol.receiveRing().Count(), 4095);
    EXPECT_EQ(host.queue.Count(), 4186 - 4095);
    protocol.ParseReceived();
    EXPECT_EQ(host.dispatched.size(), 585u);  // 4095 / 7 whole messages
    EXPECT_EQ(protocol.receiveRing().Count(), 4186 - 4095);  // topped up after the run
    EXPECT_EQ(host.queue.Count(), 0);
    protocol.ParseReceived();
    EXPECT_EQ(host.dispatched.size(), 598u);
    for (const auto& m : host.dispatched) EXPECT_EQ(m, std::make_pair(2, 60));
}

// --- a suspend while a message's handler waits ---

using Pairs = std::vector<std::pair<int, int>>;

enum class After { ResumeDrops, VetoKeeps, ResumedInsideTheWait };

struct HoldCase {
    const char* name;
    const char* received;     // in the ring when the run starts
    const char* stillQueued;  // still in the link's queue then
    const char* arrivesLater; // arrives after the suspend, during the wait
    After after;
    Pairs handled;            // every message handled, in order
};

// The handler of "@SM(" waits, and a suspend (and for one case the resume
// too) is handled inside that wait. The run ends with that message; what
// came before the suspend goes at the resume or, after a veto, is handled.
TEST_F(Protocol, SuspendDuringAWaitEndsTheRun) {
    const HoldCase cases[] = {
        {"the resume drops what came before the suspend", "@SM(1)@LB(60)@PE(1)", "@BT(1)", "@LB(70)",
         After::ResumeDrops, {{5, 1}, {2, 70}}},
        {"a veto lets everything through in order", "@SM(1)@LB(60)@PE(1)", "@BT(1)", "@LB(70)",
         After::VetoKeeps, {{5, 1}, {2, 60}, {4, 1}, {6, 1}, {2, 70}}},
        {"suspend and resume inside one wait: the run still ends", "@SM(1)@LB(60)@PE(1)", "@BT(1)",
         "@LB(70)", After::ResumedInsideTheWait, {{5, 1}, {2, 70}}},
        {"a frame open at the suspend goes with it", "@SM(1)@LB(6", "", "0)@PE(1)", After::ResumeDrops,
         {{5, 1}, {4, 1}}},
        {"after a veto the open frame completes", "@SM(1)@LB(6", "", "0)@PE(1)", After::VetoKeeps,
         {{5, 1}, {2, 60}, {4, 1}}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        ControllerProtocol protocol{host, host, host};
        host.protocol = &protocol;
        host.opensToFail = 0;
        protocol.StartLink(FakeHost::kWindow);
        host.Receive(kSyncWord);
        protocol.OnHidLinkData();
        protocol.OnSyncTimer();
        ASSERT_TRUE(protocol.synchronised());

        host.Receive(c.received);
        protocol.OnHidLinkData();
        if (*c.stillQueued) host.Receive(c.stillQueued);
        bool waited = false;
        host.onEvent = [&](int kind, int) {
            if (kind != MSG_SPEED_MODE || waited) return;
            waited = true;
            protocol.HoldReceived();
            host.Receive(c.arrivesLater);
            protocol.OnHidLinkData();
            if (c.after == After::ResumedInsideTheWait) protocol.ReleaseReceived(true);
        };
        protocol.OnParseTimer();
        EXPECT_EQ(host.dispatched, (Pairs{{5, 1}})) << "nothing after the suspend in this run";
        EXPECT_TRUE(host.TimerRunning(panel::kTimerParse));
        if (c.after != After::ResumedInsideTheWait) {
            protocol.OnParseTimer();  // a parse tick that comes while held
            EXPECT_EQ(host.dispatched, (Pairs{{5, 1}})) << "nothing while suspended";
            protocol.ReleaseReceived(c.after == After::ResumeDrops);
        }
        EXPECT_FALSE(protocol.receiveHeld());
        protocol.OnParseTimer();
        protocol.OnParseTimer();
        EXPECT_EQ(host.dispatched, c.handled);
    }
}

// The controller went and came back while the machine was going to sleep:
// the bytes of the new connection are not taken for held ones, so the
// resume drops only what came before the suspend and the sync answer stays.
TEST_F(Protocol, LinkLostWhileHeldDropsOnlyTheHeldBytes) {
    Synchronise();
    host.Receive("@LB(60)@PE(1)");
    protocol.OnHidLinkData();
    host.Receive("@SK(66)");  // still in the link's queue
    protocol.HoldReceived();
    protocol.OnLinkLost();  // the ring is emptied; the queue keeps its bytes
    ASSERT_TRUE(host.running);
    host.Receive(kSyncWord);
    protocol.OnHidLinkData();
    protocol.ReleaseReceived(true);
    protocol.OnSyncTimer();
    EXPECT_TRUE(protocol.synchronised()) << "the sync answer was kept";
    protocol.OnParseTimer();
    EXPECT_TRUE(host.dispatched.empty());
}

// The controller is found gone while a handler waits (a message box lets
// the link's notice in): the run ends with the ring emptied, and the parse
// timer stays off while the connection attempts run (it would eat the sync
// answer).
TEST_F(Protocol, LinkLostDuringARunLeavesTheParseTimerOff) {
    Synchronise();
    host.Receive("@SM(1)@LB(60)");
    protocol.OnHidLinkData();
    host.onEvent = [&](int, int) { protocol.OnLinkLost(); };
    protocol.OnParseTimer();
    EXPECT_EQ(host.dispatched, (Pairs{{5, 1}}));
    EXPECT_FALSE(host.TimerRunning(panel::kTimerParse));
    EXPECT_TRUE(host.TimerRunning(panel::kTimerSync));
}

// --- state push ---

struct PushCase {
    const char* name;
    HardwareSnapshot state;
    bool full;
    Bytes bytes;
    std::vector<std::string> log;  // host calls other than transmit-timer starts
};

class StatePush : public Protocol, public ::testing::WithParamInterface<PushCase> {};

TEST_P(StatePush, SendsTheStateInItsFixedOrder) {
    const PushCase& c = GetParam();
    host.state = c.state;
    protocol.PushControllerState(c.full);
    std::vector<std::string> log;
    for (const auto& e : host.log)
        if (e != "start 101 40") log.push_back(e);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(Sent(), c.bytes);
}

// HardwareSnapshot: orientation, brightness, wan, speed, bluetooth, camera, fullSpeed
INSTANTIATE_TEST_SUITE_P(
    Cases, StatePush,
    ::testing::Values(
        PushCase{"CameraOnNotFull", {2, 156, 1, 1, 1, 1, 4}, false,
                 Cmd({0xE9, '1', 0xEA, '2', 0xE1, '9', 'C', 0xE4, '0', '1', 0xE5, '1', 0xE6, '1',
                      0xE8, '1', 0xE7, '4'}),
                 {}},
        PushCase{"CameraOnFullPowerCycles", {2, 156, 1, 1, 1, 1, 4}, true,
                 Cmd({0xE9, '1', 0xEA, '2', 0xE1, '9', 'C', 0xE4, '0', '1', 0xE5, '1', 0xE6, '1',
                      0xE8, '0', 0xE7, '4'}),
                 {"cycleCamera", "applyLan", "notify 14680064"}},
        PushCase{"OrientationZeroSkipped", {0, 60, 0, 0, 0, 1, 0}, false,
                 Cmd({0xE9, '1', 0xE1, '3', 'C', 0xE4, '0', '0', 0xE5, '0', 0xE6, '0', 0xE8, '1',
                      0xE7, '0'}),
                 {}},
        PushCase{"CameraOffAppliesCameraPower", {0, 6, 0, 0, 0, 0, 0}, true,
                 Cmd({0xE9, '1', 0xE1, '0', '6', 0xE4, '0', '0', 0xE5, '0', 0xE6, '0', 0xE8, '0',
                      0xE7, '0'}),
                 {"applyCamera", "applyLan", "notify 14680064"}},
        PushCase{"OtherCameraValueAppliesCameraPower", {3, 6, 0, 0, 0, 2, 0}, false,
                 Cmd({0xE9, '1', 0xEA, '3', 0xE1, '0', '6', 0xE4, '0', '0', 0xE5, '0', 0xE6, '0',
                      0xE8, '2', 0xE7, '0'}),
                 {"applyCamera"}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(Protocol, FullPushFollowsSynchronisationOnTimer113) {
    Synchronise();
    host.state = HardwareSnapshot{0, 60, 0, 0, 0, 0, 0};
    protocol.OnPushTimer();
    EXPECT_EQ(host.log.front(), "stop 113");
    EXPECT_TRUE(host.Logged("applyLan"));
    EXPECT_TRUE(host.Logged("notify 14680064"));
}

}  // namespace
