#include "panel/link/ControllerProtocol.h"
#include "panel/res/PanelTimers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace ctrl {

namespace {
constexpr char kLabelFormat[] = "XCOM%d";
constexpr char kLabelNoLink[] = "XCOM-EO";
constexpr size_t kProductTextOffset = 6;  // the product text starts at its 7th character
}  // namespace

void ControllerProtocol::StartLink(void* notifyWindow) {
    notifyWindow_ = notifyWindow;
    tx_.Clear();
    ForgetHeld(rx_.Count());
    rx_.Clear();
    parser_.Reset();
    synchronised_ = false;
    host_.EnableLinkLabel(false);
    port_ = kFirstPort;
    ConnectController();
    host_.StartTimer(panel::kTimerSync, panel::kSyncPeriodMs);
}

bool ControllerProtocol::ConnectController() {
    char label[16];
    std::snprintf(label, sizeof label, kLabelFormat, port_);
    if (!link_.IsRunning() && link_.Open(notifyWindow_)) {
        host_.SetLinkLabel(label);
        const char* product = link_.Product();
        if (product == nullptr) product = "";
        host_.SetProductText(std::strlen(product) > kProductTextOffset ? product + kProductTextOffset
                                                                        : "");
        tx_.Clear();
        QueueSyncRequest();
        return true;
    }
    port_ = port_ >= kLastPort ? kFirstPort : port_ + 1;
    host_.SetLinkLabel(kLabelNoLink);
    return false;
}

void ControllerProtocol::OnSyncTimer() {
    if (synchronised_) {
        host_.StopTimer(panel::kTimerSync);
        return;
    }
    if (!link_.IsRunning()) {
        ConnectController();
        return;
    }
    host_.StopTimer(panel::kTimerSync);
    std::array<char, ByteRing::kSize> text;
    int length = 0;
    uint8_t byte = 0;
    while (length < ByteRing::kSize && rx_.Pop(byte)) text[length++] = static_cast<char>(byte);
    ForgetHeld(length);
    MoveFromLinkQueue(link_.Queue().Count());

    const char* begin = text.data();
    const char* end = begin + length;
    const char* word = kSyncWord;
    const char* found = std::search(begin, end, word, word + kSyncWordLength);
    if (found != end) {
        OnSynchronised();
        return;
    }
    QueueSyncRequest();
    host_.StartTimer(panel::kTimerSync, panel::kSyncPeriodMs);
}

void ControllerProtocol::OnSynchronised() {
    synchronised_ = true;
    parser_.Reset();
    host_.EnableLinkLabel(true);
    host_.StartTimer(panel::kTimerParse, panel::kParsePeriodMs);
    PushControllerState(false);
    if (host_.TimerRunning(panel::kTimerStatePush)) host_.StopTimer(panel::kTimerStatePush);
    host_.StartTimer(panel::kTimerStatePush, panel::kStatePushDelayMs);
}

void ControllerProtocol::OnLinkLost() {
    link_.Close();
    for (int timer : {panel::kTimerParse, panel::kTimerTransmit, panel::kTimerStatePush})
        if (host_.TimerRunning(timer)) host_.StopTimer(timer);
    StartLink(notifyWindow_);
}

void ControllerProtocol::QueueSyncRequest() {
    std::array<uint8_t, 1 + kSyncWordLength> request{};
    request[0] = CMD_SYNC;
    std::memcpy(request.data() + 1, kSyncWord, kSyncWordLength);
    QueueBytes(request.data(), static_cast<int>(request.size()));
}

void ControllerProtocol::QueueBytes(const uint8_t* bytes, int n) {
    if (bytes != nullptr && n > 0 && n <= tx_.Free()) {
        for (int i = 0; i < n; ++i) tx_.Push(bytes[i]);
    }
    if (!tx_.Empty() && !host_.TimerRunning(panel::kTimerTransmit))
        host_.StartTimer(panel::kTimerTransmit, panel::kTransmitPeriodMs);
}

void ControllerProtocol::SendCommand(uint8_t command, int value, int digits) {
    const EncodedCommand encoded = EncodeCommand(command, value, digits);
    QueueBytes(encoded.bytes.data(), encoded.length);
}

void ControllerProtocol::FlushTransmit() {
    std::array<uint8_t, kReportPayload> block{};
    int n = 0;
    uint8_t byte = 0;
    while (n < kReportPayload && tx_.Pop(byte)) block[n++] = byte;
    if (n > 0) link_.WriteReport(block.data(), n);
    if (tx_.Empty()) host_.StopTimer(panel::kTimerTransmit);
}

void ControllerProtocol::MoveFromLinkQueue(int count) {
    CByteQueue& queue = link_.Queue();
    uint8_t byte = 0;
    for (int i = 0; i < count && rx_.Free() > 0 && queue.Get(byte); ++i) rx_.Push(byte);
}

int ControllerProtocol::OnHidLinkData() {
    MoveFromLinkQueue(link_.Queue().Count());
    return 1;
}

void ControllerProtocol::ParseReceived() {
    if (held_) return;
    // A handler that waits may let a suspend in; the hold it makes ends the
    // run, even when the resume has released it again before the handler
    // returns (the bytes after it are parsed by the next run).
    const unsigned holdsAtStart = holds_;
    uint8_t byte = 0;
    ControllerMessage message;
    for (int n = 0; n < kMaxParsePerRun && holds_ == holdsAtStart && rx_.Pop(byte); ++n) {
        if (parser_.Feed(byte, message)) sink_.OnControllerEvent(message.kind, message.value);
    }
    // Bytes that found the ring full wait in the link's queue; the ring has
    // room again now.
    MoveFromLinkQueue(link_.Queue().Count());
}

void ControllerProtocol::OnParseTimer() {
    host_.StopTimer(panel::kTimerParse);
    ParseReceived();
    if (synchronised_) host_.StartTimer(panel::kTimerParse, panel::kParsePeriodMs);
}

void ControllerProtocol::HoldReceived() {
    ++holds_;
    if (held_) return;
    held_ = true;
    heldBytes_ = rx_.Count() + link_.Queue().Count();
}

void ControllerProtocol::ReleaseReceived(bool drop) {
    if (!held_) return;
    held_ = false;
    if (drop) {
        uint8_t byte = 0;
        while (heldBytes_ > 0 && rx_.Pop(byte)) --heldBytes_;
        CByteQueue& queue = link_.Queue();
        while (heldBytes_ > 0 && queue.Get(byte)) --heldBytes_;
        parser_.Reset();
        // The ring has room again for what waits in the queue.
        MoveFromLinkQueue(queue.Count());
    }
    heldBytes_ = 0;
}

void ControllerProtocol::ForgetHeld(int n) { heldBytes_ = heldBytes_ > n ? heldBytes_ - n : 0; }

void ControllerProtocol::PushControllerState(bool full) {
    const HardwareSnapshot s = sink_.PushState();
    SendCommand(CMD_PUSH_BEGIN, 1, 1);
    if (s.orientation != 0) SendCommand(CMD_ORIENTATION, s.orientation, 1);
    SendCommand(CMD_BRIGHTNESS, s.brightness, 2);
    SendCommand(CMD_WAN_POWER, s.wan, 2);
    SendCommand(CMD_SPEED_MODE, s.speed, 1);
    SendCommand(CMD_BT_POWER, s.bluetooth, 1);
    if (s.camera == 1) {
        if (full)
            sink_.PowerCycleCamera();
        else
            SendCommand(CMD_CAMERA_POWER, 1, 1);
    } else {
        sink_.ApplyCameraPower();
    }
    SendCommand(CMD_FULL_SPEED, s.fullSpeed, 1);
    if (full) {
        sink_.ApplyLanPower();
        sink_.NotifyAgingTool(kAgingNoticeStatePushed);
    }
}

void ControllerProtocol::OnPushTimer() {
    host_.StopTimer(panel::kTimerStatePush);
    PushControllerState(true);
}

}  // namespace ctrl
