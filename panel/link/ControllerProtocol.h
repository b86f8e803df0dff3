// The conversation with the controller on top of the HID byte pipe: connect
// and synchronise, buffer outgoing bytes and pace them into reports of up to
// 8 bytes, collect incoming bytes and cut them into messages, and push the
// host's hardware state. Runs on the UI thread; everything it needs from the
// panel (the link, timers, dialog controls, hardware state) comes through
// ProtocolHost.
//
// Timers (the panel's WM_TIMER dispatcher calls the matching On... method):
//   100 parse (100 ms)   -> OnParseTimer
//   101 transmit (40 ms) -> FlushTransmit
//   102 connect/sync (500 ms) -> OnSyncTimer
//   113 full state push (500 ms after synchronisation) -> OnPushTimer
//   119 camera restart (1000 ms) -> OnCameraRestartTimer
//
// Overflow rules (the rings hold at most 4095 waiting bytes):
//  - Transmit: QueueBytes queues a chunk whole or not at all; SendCommand
//    and the sync request queue each command as one chunk. When a command
//    does not fit in the free space it is dropped whole (the newest bytes
//    go), so a command is never cut or overwritten and the bytes already
//    waiting leave unchanged.
//  - Receive: OnHidLinkData moves bytes from the link's queue only while the
//    ring has room; the rest stay in the queue (in order) and are moved by
//    the next OnHidLinkData or at the end of the next parse run or sync
//    check, which empty the ring. The only place bytes are ever lost is the
//    read thread's whole-chunk drop when the queue itself is full.
//  - Frames longer than the accumulator and arguments above 999 999 999:
//    dropped (FrameParser.h).
#pragma once
#include <cstdint>

#include "panel/link/ByteQueue.h"
#include "panel/link/ByteRing.h"
#include "panel/link/CommandCodes.h"
#include "panel/link/FrameParser.h"
#include "panel/link/SyncWord.h"

namespace ctrl {

constexpr int kTimerParse = 100;
constexpr int kTimerTransmit = 101;
constexpr int kTimerSync = 102;
constexpr int kTimerStatePush = 113;
constexpr int kTimerCameraRestart = 119;

constexpr unsigned kParsePeriodMs = 100;
constexpr unsigned kTransmitPeriodMs = 40;
constexpr unsigned kSyncPeriodMs = 500;
constexpr unsigned kStatePushDelayMs = 500;
constexpr unsigned kCameraRestartDelayMs = 1000;

constexpr int kFirstPort = 3;
constexpr int kLastPort = 32;
constexpr int kReportPayload = 8;      // payload bytes per output report
constexpr int kMaxParsePerRun = 4096;  // bytes examined per parse run
constexpr uint32_t kAgingNoticeStatePushed = 0x00E00000u;

// The hardware state values the push sends, without their set flags.
struct HardwareSnapshot {
    int orientation = 0;  // screenOrientation, 0..3; 0 is not sent
    int brightness = 0;   // brightnessLevel
    int wan = 0;          // wanPower
    int speed = 0;        // speedMode
    int bluetooth = 0;    // bluetoothPower
    int camera = 0;       // cameraPower
    int fullSpeed = 0;    // fullSpeed
};

// What the protocol needs from the panel dialog.
class ProtocolHost {
public:
    virtual ~ProtocolHost() = default;

    // The HID link (CHidLink).
    virtual bool LinkRunning() const = 0;
    virtual bool OpenLink(const char* label) = 0;
    virtual void WriteReport(const uint8_t* payload, int n) = 0;
    virtual const char* ProductString() const = 0;
    virtual CByteQueue& LinkQueue() = 0;

    // Window timers of the dialog, by id.
    virtual void StartTimer(int id, unsigned periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    virtual bool TimerRunning(int id) const = 0;

    // Control 1000 (link label) and control 1051 (product text).
    virtual void SetLinkLabel(const char* text) = 0;
    virtual void EnableLinkLabel(bool enabled) = 0;
    virtual void SetProductText(const char* text) = 0;

    // One well-formed inbound message (kind 0..7, value >= 0).
    virtual void DispatchControllerEvent(int kind, int value) = 0;

    // State push: the values, and the two hardware actions it runs.
    virtual HardwareSnapshot PushState() const = 0;
    // Closes TavCam when cameraPower is 0 and sends CMD_CAMERA_POWER with
    // cameraPower (through SendCommand).
    virtual void ApplyCameraPower() = 0;
    virtual void ApplyLanPower() = 0;
    // Posts the notice to the aging-test tool's window.
    virtual void NotifyAgingTool(uint32_t code) = 0;
};

class ControllerProtocol {
public:
    explicit ControllerProtocol(ProtocolHost& host) : host_(host) {}
    ControllerProtocol(const ControllerProtocol&) = delete;
    ControllerProtocol& operator=(const ControllerProtocol&) = delete;

    // Once, from the dialog's initialisation after the settings are loaded:
    // empty both rings, grey the label, port 3, one connect attempt, then
    // timer 102 every 500 ms.
    void StartLink();
    // One connect attempt with the label "XCOM<port>". On success: label and
    // product text shown, the sync request queued, true. Otherwise: the port
    // number steps 3..32 and round, label "XCOM-EO", false.
    bool ConnectController();
    // Timer 102: connect while the link is closed; once open, consume the
    // receive ring and look for the sync word (OnSynchronised) or ask again.
    void OnSyncTimer();
    // Label enabled, parsing starts (timer 100), a state push (not full) now
    // and a full one 500 ms later (timer 113).
    void OnSynchronised();

    // Appends n bytes to the transmit ring as one chunk (dropped whole when it
    // does not fit) and makes sure timer 101 runs.
    void QueueBytes(const uint8_t* bytes, int n);
    // The one way to send a command (EncodeCommand in CommandCodes.h).
    void SendCommand(uint8_t command, int value, int digits);
    // Timer 101: up to 8 bytes from the transmit ring into one report; stops
    // timer 101 once the ring is empty.
    void FlushTransmit();

    // WM_HIDLINK_DATA: moves the link queue's bytes (as many as were queued
    // when it looked, and as fit) into the receive ring. Returns 1.
    int OnHidLinkData();
    // One parse run over at most 4096 received bytes; each complete message
    // goes to ProtocolHost::DispatchControllerEvent. Does not touch timer 100.
    void ParseReceived();
    // Timer 100: stop 100, ParseReceived, start 100 again with 100 ms.
    void OnParseTimer();

    // The hardware state to the controller, in its fixed order. A full push
    // power-cycles the camera (timer 119), applies the LAN power and
    // notifies the aging tool.
    void PushControllerState(bool full);
    // Timer 113: stop 113, full push.
    void OnPushTimer();
    // Timer 119: stop 119; CMD_CAMERA_POWER 1 when cameraPower is still 1.
    void OnCameraRestartTimer();

    int portNumber() const { return port_; }
    bool synchronised() const { return synchronised_; }
    const ByteRing& transmitRing() const { return tx_; }
    const ByteRing& receiveRing() const { return rx_; }

private:
    void QueueSyncRequest();
    void MoveFromLinkQueue(int count);

    ProtocolHost& host_;
    int port_ = kFirstPort;
    bool synchronised_ = false;
    ByteRing tx_;
    ByteRing rx_;
    FrameParser parser_;
};

}  // namespace ctrl
