// The conversation with the controller on top of the byte pipe: connect
// and synchronise, buffer outgoing bytes and pace them into reports of up to
// 8 bytes, collect incoming bytes and cut them into messages for the sink,
// and push the hardware state the sink reports. Runs on the UI thread. It
// talks to the device through ControllerLink, to the panel's window (timers,
// the link label) through ProtocolHost, and hands everything that concerns
// the hardware to ProtocolSink.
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
//
// Sleep: a message's handler may wait (a send to another program's window
// with a time limit, a message box), and a suspend broadcast can run inside
// that wait. The suspend saves the state for the resume to reload and push,
// so HoldReceived ends the parse run there: nothing more of it reaches the
// sink. What was received before the suspend is dropped at the resume (it
// tells of the state before the sleep; the pushed state replaces it); a
// vetoed suspend keeps it for the next run.
#pragma once
#include <cstdint>

#include "panel/link/ByteQueue.h"
#include "panel/link/ByteRing.h"
#include "panel/link/CommandCodes.h"
#include "panel/link/ControllerLink.h"
#include "panel/link/FrameParser.h"
#include "panel/link/SyncWord.h"
#include "panel/res/PanelTimers.h"

namespace ctrl {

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

// The panel's window as the protocol needs it: timers by id (the protocol's
// ids are in panel/res/PanelTimers.h) and the link label and product text.
class ProtocolHost {
public:
    virtual ~ProtocolHost() = default;
    virtual void StartTimer(int id, unsigned periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    virtual bool TimerRunning(int id) const = 0;
    virtual void SetLinkLabel(const char* text) = 0;
    virtual void EnableLinkLabel(bool enabled) = 0;
    virtual void SetProductText(const char* text) = 0;
};

// Where the protocol's results go: the controller's messages, and what a
// state push needs of the hardware side.
class ProtocolSink {
public:
    virtual ~ProtocolSink() = default;
    // One well-formed inbound message (kind 0..7, value >= 0).
    virtual void OnControllerEvent(int kind, int value) = 0;
    // The values a state push sends.
    virtual HardwareSnapshot PushState() const = 0;
    // The camera's power state to the controller (closing the camera program
    // when it is off).
    virtual void ApplyCameraPower() = 0;
    // Camera off now and on again shortly, for a camera that is on.
    virtual void PowerCycleCamera() = 0;
    virtual void ApplyLanPower() = 0;
    // Posts the notice to the aging-test tool's window.
    virtual void NotifyAgingTool(uint32_t code) = 0;
};

class ControllerProtocol {
public:
    ControllerProtocol(ControllerLink& link, ProtocolHost& host, ProtocolSink& sink)
        : link_(link), host_(host), sink_(sink) {}
    ControllerProtocol(const ControllerProtocol&) = delete;
    ControllerProtocol& operator=(const ControllerProtocol&) = delete;

    // Once the settings are loaded: empty both rings, grey the label, port
    // 3, one connect attempt, then the sync timer. `notifyWindow` is where
    // the link posts its data notices.
    void StartLink(void* notifyWindow);
    // One connect attempt with the label "XCOM<port>". On success: label and
    // product text shown, whatever waited while no controller was there
    // dropped, the sync request queued, true. Otherwise: the port
    // number steps 3..32 and round, label "XCOM-EO", false.
    bool ConnectController();
    // Sync timer: connect while the link is closed; once open, consume the
    // receive ring and look for the sync word (OnSynchronised) or ask again.
    void OnSyncTimer();
    // Label enabled, parsing starts, a state push (not full) now and a full
    // one on the state-push timer.
    void OnSynchronised();
    // The link found the controller gone: the link is closed, parsing,
    // sending and a pending full push stop, and the connection attempts of
    // the start-up run again (label "XCOM-EO", greyed). The settings and
    // the state are kept; what waited to be sent is dropped. Once the
    // controller is back it is synchronised and both pushes follow, as after
    // the start-up.
    void OnLinkLost();

    // Appends n bytes to the transmit ring as one chunk (dropped whole when it
    // does not fit) and makes sure the transmit timer runs.
    void QueueBytes(const uint8_t* bytes, int n);
    // The one way to send a command (EncodeCommand in CommandCodes.h).
    void SendCommand(uint8_t command, int value, int digits);
    // Transmit timer: up to 8 bytes from the transmit ring into one report;
    // stops the timer once the ring is empty.
    void FlushTransmit();

    // The link's data notice: moves the link queue's bytes (as many as were queued
    // when it looked, and as fit) into the receive ring. Returns 1.
    int OnHidLinkData();
    // One parse run over at most 4096 received bytes; each complete message
    // goes to the sink. Does not touch the parse timer.
    void ParseReceived();
    // Parse timer: stop it, ParseReceived, start it again (unless the link
    // was lost while the run waited: the connection attempts run then).
    void OnParseTimer();

    // The machine is going to sleep. A parse run in progress ends after the
    // message it is handling, no run parses until ReleaseReceived, and the
    // bytes received so far (the ring, then the link's queue, and the frame
    // they opened) are set apart. Bytes that arrive later queue behind them.
    void HoldReceived();
    // drop: after a resume that reloads and pushes the stored state, the
    // bytes set apart are dropped with their frame. Otherwise (a vetoed
    // suspend, whose state never left the machine) the next run parses them.
    // Either way what arrived after the hold is parsed as usual.
    void ReleaseReceived(bool drop);
    bool receiveHeld() const { return held_; }

    // The hardware state to the controller, in its fixed order. A full push
    // power-cycles a camera that is on, applies the LAN power and notifies
    // the aging tool.
    void PushControllerState(bool full);
    // State-push timer: stop it, full push.
    void OnPushTimer();

    int portNumber() const { return port_; }
    bool synchronised() const { return synchronised_; }
    const ByteRing& transmitRing() const { return tx_; }
    const ByteRing& receiveRing() const { return rx_; }

private:
    void QueueSyncRequest();
    void MoveFromLinkQueue(int count);
    // n bytes taken off the front of the ring by other means than a drop:
    // as many fewer are still set apart.
    void ForgetHeld(int n);

    ControllerLink& link_;
    ProtocolHost& host_;
    ProtocolSink& sink_;
    void* notifyWindow_ = nullptr;
    int port_ = kFirstPort;
    bool synchronised_ = false;
    ByteRing tx_;
    ByteRing rx_;
    FrameParser parser_;
    bool held_ = false;
    int heldBytes_ = 0;     // set apart at the front of the ring and queue
    unsigned holds_ = 0;    // every hold counts: a run in progress ends at one
};

}  // namespace ctrl
