#include "panel/link/ControllerProtocol.h"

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

void ControllerProtocol::StartLink() {
    tx_.Clear();
    rx_.Clear();
    parser_.Reset();
    synchronised_ = false;
    host_.EnableLinkLabel(false);
    port_ = kFirstPort;
    ConnectController();
    host_.StartTimer(kTimerSync, kSyncPeriodMs);
}

bool ControllerProtocol::ConnectController() {
    char label[16];
    std::snprintf(label, sizeof label, kLabelFormat, port_);
    if (!host_.LinkRunning() && host_.OpenLink(label)) {
        host_.SetLinkLabel(label);
        const char* product = host_.ProductString();
        if (product == nullptr) product = "";
        host_.SetProductText(std::strlen(product) > kProductTextOffset ? product + kProductTextOffset
                                                                        : "");
        QueueSyncRequest();
        return true;
    }
    port_ = port_ >= kLastPort ? kFirstPort : port_ + 1;
    host_.SetLinkLabel(kLabelNoLink);
    return false;
}

void ControllerProtocol::OnSyncTimer() {
    if (synchronised_) {
        host_.StopTimer(kTimerSync);
        return;
    }
    if (!host_.LinkRunning()) {
        ConnectController();
        return;
    }
    host_.StopTimer(kTimerSync);
    std::array<char, ByteRing::kSize> text;
    int length = 0;
    uint8_t byte = 0;
    while (length < ByteRing::kSize && rx_.Pop(byte)) text[length++] = static_cast<char>(byte);
    MoveFromLinkQueue(host_.LinkQueue().Count());

    const char* begin = text.data();
    const char* end = begin + length;
    const char* word = kSyncWord;
    const char* found = std::search(begin, end, word, word + kSyncWordLength);
    if (found != end) {
        OnSynchronised();
        return;
    }
    QueueSyncRequest();
    host_.StartTimer(kTimerSync, kSyncPeriodMs);
}

void ControllerProtocol::OnSynchronised() {
    synchronised_ = true;
    parser_.Reset();
    host_.EnableLinkLabel(true);
    host_.StartTimer(kTimerParse, kParsePeriodMs);
    PushControllerState(false);
    if (host_.TimerRunning(kTimerStatePush)) host_.StopTimer(kTimerStatePush);
    host_.StartTimer(kTimerStatePush, kStatePushDelayMs);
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
    if (!tx_.Empty() && !host_.TimerRunning(kTimerTransmit))
        host_.StartTimer(kTimerTransmit, kTransmitPeriodMs);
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
    if (n > 0) host_.WriteReport(block.data(), n);
    if (tx_.Empty()) host_.StopTimer(kTimerTransmit);
}

void ControllerProtocol::MoveFromLinkQueue(int count) {
    CByteQueue& queue = host_.LinkQueue();
    uint8_t byte = 0;
    for (int i = 0; i < count && rx_.Free() > 0 && queue.Get(byte); ++i) rx_.Push(byte);
}

int ControllerProtocol::OnHidLinkData() {
    MoveFromLinkQueue(host_.LinkQueue().Count());
    return 1;
}

void ControllerProtocol::ParseReceived() {
    uint8_t byte = 0;
    ControllerMessage message;
    for (int n = 0; n < kMaxParsePerRun && rx_.Pop(byte); ++n) {
        if (parser_.Feed(byte, message)) host_.DispatchControllerEvent(message.kind, message.value);
    }
    // Bytes that found the ring full wait in the link's queue; the ring has
    // room again now.
    MoveFromLinkQueue(host_.LinkQueue().Count());
}

void ControllerProtocol::OnParseTimer() {
    host_.StopTimer(kTimerParse);
    ParseReceived();
    host_.StartTimer(kTimerParse, kParsePeriodMs);
}

void ControllerProtocol::PushControllerState(bool full) {
    const HardwareSnapshot s = host_.PushState();
    SendCommand(CMD_PUSH_BEGIN, 1, 1);
    if (s.orientation != 0) SendCommand(CMD_ORIENTATION, s.orientation, 1);
    SendCommand(CMD_BRIGHTNESS, s.brightness, 2);
    SendCommand(CMD_WAN_POWER, s.wan, 2);
    SendCommand(CMD_SPEED_MODE, s.speed, 1);
    SendCommand(CMD_BT_POWER, s.bluetooth, 1);
    if (s.camera == 1) {
        if (full) {
            // Power-cycle the camera: off now, on again when timer 119 fires.
            SendCommand(CMD_CAMERA_POWER, 0, 1);
            host_.StartTimer(kTimerCameraRestart, kCameraRestartDelayMs);
        } else {
            SendCommand(CMD_CAMERA_POWER, 1, 1);
        }
    } else {
        host_.ApplyCameraPower();
    }
    SendCommand(CMD_FULL_SPEED, s.fullSpeed, 1);
    if (full) {
        host_.ApplyLanPower();
        host_.NotifyAgingTool(kAgingNoticeStatePushed);
    }
}

void ControllerProtocol::OnPushTimer() {
    host_.StopTimer(kTimerStatePush);
    PushControllerState(true);
}

void ControllerProtocol::OnCameraRestartTimer() {
    host_.StopTimer(kTimerCameraRestart);
    if (host_.PushState().camera == 1) SendCommand(CMD_CAMERA_POWER, 1, 1);
}

}  // namespace ctrl
