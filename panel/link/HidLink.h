// The byte pipe to the controller: interface "MI_05" of the composite USB HID
// device 0x04D8/0x010A, opened exclusively for overlapped I/O. A read thread
// turns input reports into bytes in the queue (zero bytes are filler, never
// data) and posts WM_HIDLINK_DATA to the window given to Open; WriteReport
// sends one 9-byte output report (report id 0, up to 8 payload bytes).
//
// Lifetime of what Open creates:
//  - Open builds the device handle and the events in a new record and keeps
//    them only on success, so a failed attempt (repeated every 500 ms while
//    the controller is absent) leaves nothing open; the events are made only
//    once the controller is found.
//  - The read thread waits on its read and on the stop event together. Close
//    sets the stop event; the thread cancels its own read and ends. Close
//    waits for that (bounded) and only then cancels the writes still pending
//    (issued by its own thread) and closes the device: a handle closed under
//    a running read could be reused by the next file opened. A thread that
//    does not end in time keeps its record, which is left allocated.
//  - A read that fails because the device is not there any more ends the
//    thread, which posts WM_HIDLINK_DATA with kLinkGoneNotice (LinkErrors.h).
//  - Writes use a small pool of requests, each with its own event and
//    9-byte report. A write still pending after its short wait keeps its
//    slot until it completes; the next write takes a free slot. When every
//    slot is still pending the controller has stopped taking reports: the
//    pending writes are cancelled and this report is not sent.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "panel/link/ControllerLink.h"

class CHidLink : public ctrl::ControllerLink {
public:
    static constexpr int kMaxPayload = 8;
    static constexpr uint16_t kVendorId = 0x04D8;
    static constexpr uint16_t kProductId = 0x010A;

    CHidLink();
    ~CHidLink() override;
    CHidLink(const CHidLink&) = delete;
    CHidLink& operator=(const CHidLink&) = delete;

    // Opens the controller interface and starts the read thread, which posts
    // WM_HIDLINK_DATA to `notifyWindow` (an HWND). Only while the link is not
    // running.
    bool Open(void* notifyWindow) override;
    // Stops the link (see above). Does nothing when it is not open.
    void Close() override;
    // One output report of n (1..8) payload bytes; 0 without sending when the
    // link is not running or n is out of range, otherwise 1.
    int WriteReport(const uint8_t* payload, int n) override;

    bool IsRunning() const override;
    const char* Product() const override;
    CByteQueue& Queue() override { return queue_; }

private:
    static constexpr int kProductBytes = 32;
    struct Device;  // everything an open link holds

    CByteQueue queue_;
    std::array<char, kProductBytes + 1> product_{};
    std::unique_ptr<Device> device_;
};
