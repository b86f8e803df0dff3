// The byte pipe to the controller as the protocol sees it. CHidLink is the
// real one; tests put bytes in and take reports out of their own.
#pragma once
#include <cstdint>

#include "panel/link/ByteQueue.h"

namespace ctrl {

class ControllerLink {
public:
    virtual ~ControllerLink() = default;

    virtual bool IsRunning() const = 0;
    // Opens the link. While it runs, every chunk of received bytes lands in
    // Queue() and `notifyWindow` (the panel's window handle) is posted a
    // data notice.
    virtual bool Open(void* notifyWindow) = 0;
    // Stops the link; does nothing when it is not open.
    virtual void Close() = 0;
    // One output report of n (1..8) payload bytes; 0 when nothing was sent.
    virtual int WriteReport(const uint8_t* payload, int n) = 0;
    // The controller's product string (ANSI, terminated).
    virtual const char* Product() const = 0;
    // Received bytes, filled by the link, emptied by the protocol.
    virtual CByteQueue& Queue() = 0;
};

}  // namespace ctrl
