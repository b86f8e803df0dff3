// Drives the controller link with a script read from the fuzzer's input.
// The first byte chooses one of two runs:
//  - even: the inbound and outbound paths of a synchronised link: chunks put
//    into the link queue as the read thread would, queue drains
//    (WM_HIDLINK_DATA), parse runs and commands at any point. Checks that
//    every dispatched message is well formed, that the messages equal those
//    of one parser fed the accepted chunks in one go (how bytes are split
//    over chunks, drains and runs must not matter), and that exactly the
//    queued bytes leave, in order.
//  - odd: the link's life: start-up, connect attempts that fail or succeed,
//    sync checks over received text (with and without the sync word), both
//    pushes, the controller going away, commands and
//    received bytes at any point. Checks that every open connection first
//    sends the sync request, that nothing is parsed or pushed before
//    synchronisation, that a synchronised protocol has an open link, and that
//    reports keep their size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "panel/link/ControllerProtocol.h"
#include "panel/res/PanelTimers.h"

namespace {

using Message = std::pair<int, int>;

void Check(bool condition) {
    if (!condition) std::abort();
}

class FuzzHost : public ctrl::ControllerLink, public ctrl::ProtocolHost, public ctrl::ProtocolSink {
public:
    CByteQueue queue;
    std::vector<Message> dispatched;
    std::vector<uint8_t> sent;
    bool transmitTimer = false;
    // The link's life (the odd run); the even run keeps it open throughout.
    bool running = true;
    bool nextOpenSucceeds = true;
    int opens = 0;
    std::vector<int> otherTimers;

    bool IsRunning() const override { return running; }
    bool Open(void*) override {
        if (running || !nextOpenSucceeds) return false;
        running = true;
        ++opens;
        sent.clear();  // what this connection's controller receives
        return true;
    }
    void Close() override { running = false; }
    int WriteReport(const uint8_t* payload, int n) override {
        Check(n >= 1 && n <= ctrl::kReportPayload);
        if (running) sent.insert(sent.end(), payload, payload + n);
        return 1;
    }
    const char* Product() const override { return ""; }
    CByteQueue& Queue() override { return queue; }
    void StartTimer(int id, unsigned) override {
        if (id == panel::kTimerTransmit) transmitTimer = true;
        else if (!TimerRunning(id)) otherTimers.push_back(id);
    }
    void StopTimer(int id) override {
        if (id == panel::kTimerTransmit) transmitTimer = false;
        for (size_t i = 0; i < otherTimers.size(); ++i)
            if (otherTimers[i] == id) otherTimers.erase(otherTimers.begin() + static_cast<long>(i));
    }
    bool TimerRunning(int id) const override {
        if (id == panel::kTimerTransmit) return transmitTimer;
        for (int t : otherTimers)
            if (t == id) return true;
        return false;
    }
    void SetLinkLabel(const char*) override {}
    void EnableLinkLabel(bool) override {}
    void SetProductText(const char*) override {}
    void OnControllerEvent(int kind, int value) override {
        Check(kind >= 0 && kind < ctrl::kMessageKindCount);
        Check(value >= 0 && value <= ctrl::kMaxMessageValue);
        dispatched.emplace_back(kind, value);
    }
    ctrl::HardwareSnapshot state;
    ctrl::HardwareSnapshot PushState() const override { return state; }
    void ApplyCameraPower() override {}
    void PowerCycleCamera() override {}
    void ApplyLanPower() override {}
    void NotifyAgingTool(uint32_t) override {}
};

class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Up to n bytes from the script.
    std::pair<const uint8_t*, int> Take(int n) {
        const size_t left = size_ - pos_;
        const int got = static_cast<int>(left < static_cast<size_t>(n) ? left : n);
        const uint8_t* p = data_ + pos_;
        pos_ += got;
        return {p, got};
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The odd run: the link's life.
void RunLinkLife(Script& script) {
    FuzzHost host;
    host.running = false;
    ctrl::ControllerProtocol protocol(host, host, host);
    std::vector<uint8_t> syncRequest{ctrl::CMD_SYNC};
    syncRequest.insert(syncRequest.end(), ctrl::kSyncWord, ctrl::kSyncWord + ctrl::kSyncWordLength);

    protocol.StartLink(nullptr);
    int steps = 0;
    while (script.More() && ++steps < 10000) {
        const uint8_t op = script.Byte();
        const int opensBefore = host.opens;
        host.nextOpenSucceeds = (op & 0x80) != 0;
        switch (op % 10) {
        case 0: {  // received text: bytes from the script, now and then the sync word
            const auto [p, got] = script.Take(1 + (script.Byte() & 63));
            if (got > 0) host.queue.PutAll(p, got);
            if (op & 0x40)
                host.queue.PutAll(reinterpret_cast<const uint8_t*>(ctrl::kSyncWord), ctrl::kSyncWordLength);
            break;
        }
        case 1: Check(protocol.OnHidLinkData() == 1); break;
        case 2: protocol.OnSyncTimer(); break;
        case 3:
            if (host.TimerRunning(panel::kTimerParse)) protocol.OnParseTimer();
            break;
        case 4:
            if (host.transmitTimer) protocol.FlushTransmit();
            break;
        case 5:
            if (host.TimerRunning(panel::kTimerStatePush)) protocol.OnPushTimer();
            break;
        case 6:  // the read thread found the controller gone
            if (host.running) protocol.OnLinkLost();
            break;
        case 7:
            protocol.SendCommand(script.Byte(), script.Byte(), script.Byte() % 4);
            break;
        case 8: {  // the state the pushes send
            host.state.brightness = script.Byte();
            host.state.orientation = script.Byte() % 4;
            host.state.camera = script.Byte() % 3;
            host.state.fullSpeed = script.Byte() % 2;
            break;
        }
        case 9:
            if (!host.running) protocol.ConnectController();
            break;
        }
        if (host.opens != opensBefore) {
            // A connection just opened: its first bytes are the sync request,
            // and nothing that waited before it.
            Check(protocol.transmitRing().Count() == static_cast<int>(syncRequest.size()));
        }
        if (host.sent.size() >= syncRequest.size())
            Check(std::equal(syncRequest.begin(), syncRequest.end(), host.sent.begin()));
        if (protocol.synchronised()) Check(host.running);
        if (!protocol.synchronised()) {
            Check(!host.TimerRunning(panel::kTimerParse));
            Check(!host.TimerRunning(panel::kTimerStatePush));
        }
        Check(protocol.receiveRing().Count() <= ctrl::ByteRing::kCapacity);
        Check(protocol.portNumber() >= ctrl::kFirstPort && protocol.portNumber() <= ctrl::kLastPort);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && (data[0] & 1) != 0) {
        Script script(data + 1, size - 1);
        RunLinkLife(script);
        return 0;
    }
    FuzzHost host;
    ctrl::ControllerProtocol protocol(host, host, host);
    ctrl::FrameParser reference;
    std::vector<Message> expected;
    std::vector<uint8_t> queuedForSending;

    auto acceptChunk = [&](const uint8_t* p, int n) {
        // As the read thread: the chunk goes whole or not at all.
        if (!host.queue.PutAll(p, n)) return;
        ctrl::ControllerMessage m;
        for (int i = 0; i < n; ++i)
            if (reference.Feed(p[i], m)) expected.emplace_back(m.kind, m.value);
    };

    Script script(data, size);
    int steps = 0;
    while (script.More() && ++steps < 10000) {
        const uint8_t op = script.Byte();
        switch (op % 6) {
        case 0:
        case 1: {  // a read chunk of 1..1024 bytes
            const int n = 1 + ((script.Byte() << 2) | (op >> 6));
            const auto [p, got] = script.Take(n);
            if (got > 0) acceptChunk(p, got);
            break;
        }
        case 2: Check(protocol.OnHidLinkData() == 1); break;
        case 3: protocol.ParseReceived(); break;
        case 4: {  // a command with any value and digit count
            const uint8_t command = script.Byte();
            int value = 0;
            for (int i = 0; i < 4; ++i) value = static_cast<int>((static_cast<unsigned>(value) << 8) | script.Byte());
            const int digits = static_cast<int8_t>(script.Byte()) % 10;
            const ctrl::EncodedCommand e = ctrl::EncodeCommand(command, value, digits);
            Check(e.length >= 1 && e.length <= ctrl::kMaxCommandBytes);
            const int before = protocol.transmitRing().Count();
            protocol.SendCommand(command, value, digits);
            const int after = protocol.transmitRing().Count();
            Check(after == before || after == before + e.length);
            if (after != before) queuedForSending.insert(queuedForSending.end(), e.bytes.begin(), e.bytes.begin() + e.length);
            break;
        }
        case 5:
            if (host.transmitTimer) protocol.FlushTransmit();
            break;
        }
        Check(protocol.receiveRing().Count() <= ctrl::ByteRing::kCapacity);
        Check(host.queue.Count() <= CByteQueue::kCapacity);
    }

    // Drain everything that is left, as the timers would.
    for (int i = 0; i < 8 && (host.queue.Count() > 0 || !protocol.receiveRing().Empty()); ++i) {
        protocol.OnHidLinkData();
        protocol.ParseReceived();
    }
    Check(host.queue.Count() == 0 && protocol.receiveRing().Empty());
    Check(host.dispatched == expected);

    for (int i = 0; i < 1000 && host.transmitTimer; ++i) protocol.FlushTransmit();
    Check(protocol.transmitRing().Empty());
    Check(host.sent == queuedForSending);
    return 0;
}
