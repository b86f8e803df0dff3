// Drives the controller link's inbound and outbound paths with a script read
// from the fuzzer's input: chunks put into the link queue as the read thread
// would, queue drains (WM_HIDLINK_DATA), parse runs and commands at any
// point. Checks that every dispatched message is well formed and that the
// messages equal those of one parser fed the accepted chunks in one go (how
// bytes are split over chunks, drains and runs must not matter).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

    bool IsRunning() const override { return true; }
    bool Open(void*) override { return true; }
    int WriteReport(const uint8_t* payload, int n) override {
        Check(n >= 1 && n <= ctrl::kReportPayload);
        sent.insert(sent.end(), payload, payload + n);
        return 1;
    }
    const char* Product() const override { return ""; }
    CByteQueue& Queue() override { return queue; }
    void StartTimer(int id, unsigned) override {
        if (id == panel::kTimerTransmit) transmitTimer = true;
    }
    void StopTimer(int id) override {
        if (id == panel::kTimerTransmit) transmitTimer = false;
    }
    bool TimerRunning(int id) const override { return id == panel::kTimerTransmit && transmitTimer; }
    void SetLinkLabel(const char*) override {}
    void EnableLinkLabel(bool) override {}
    void SetProductText(const char*) override {}
    void OnControllerEvent(int kind, int value) override {
        Check(kind >= 0 && kind < ctrl::kMessageKindCount);
        Check(value >= 0 && value <= ctrl::kMaxMessageValue);
        dispatched.emplace_back(kind, value);
    }
    ctrl::HardwareSnapshot PushState() const override { return {}; }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
