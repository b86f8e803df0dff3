// One served interface: a single-instance, message-mode named pipe with
// overlapped connect, read and write, driven by the simulator's thread.
#pragma once
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "InputReports.h"
#include "SimInterfaces.h"
#include "framework/Handle.h"

namespace sim {

class ControllerPipe {
public:
    enum class Completion { None, Opened, Data, Closed, Written, WriteFailed };

    ControllerPipe(std::size_t index, const SimInterface& iface);
    ControllerPipe(const ControllerPipe&) = delete;
    ControllerPipe& operator=(const ControllerPipe&) = delete;
    ~ControllerPipe();

    // Creates the pipe; false when it exists already or cannot be made.
    bool Create();
    // Cancels what is pending, waits for it and closes the pipe.
    void Destroy();

    // Waits for a client; true when one is connected already.
    bool StartListening();
    // Starts the next read; false when the client is gone.
    bool StartRead();
    // Queues a report for the client and starts writing when idle.
    void Queue(Report report);
    // Starts the next queued write after a Written or WriteFailed.
    void ContinueWriting();
    // Takes everything still queued, a pending write first (cancelled): the
    // client is gone.
    std::deque<Report> DropQueued();

    // Events to wait on while their operation is pending (nullptr
    // otherwise): the connect/read event and the write event.
    HANDLE readEvent() const { return readPending_ ? readEvent_.get() : nullptr; }
    HANDLE writeEvent() const { return writePending_ ? writeEvent_.get() : nullptr; }

    // Finishes the operation whose event fired.
    Completion CompleteRead();
    Completion CompleteWrite();

    // Disconnects a gone client (dropping what is queued: call DropQueued
    // first to see it) and listens again; true when a new client was
    // connected at once.
    bool Reset();

    bool connected() const { return connected_; }
    std::size_t index() const { return index_; }
    const SimInterface& iface() const { return iface_; }
    // The data of the last Data completion.
    const std::uint8_t* data() const { return buffer_.data(); }
    std::size_t dataSize() const { return dataSize_; }
    // The report of the last Written or WriteFailed completion.
    const Report& written() const { return writing_; }

private:
    void StartWrite();
    void WaitPending(OVERLAPPED& ov, bool& pending);

    std::size_t index_;
    const SimInterface& iface_;
    fx::UniqueHandle pipe_;
    fx::UniqueHandle readEvent_;
    fx::UniqueHandle writeEvent_;
    OVERLAPPED readOv_{};
    OVERLAPPED writeOv_{};
    bool listening_ = false;
    bool readPending_ = false;
    bool writePending_ = false;
    bool connected_ = false;
    std::array<std::uint8_t, kMaxReportSize> buffer_{};
    std::size_t dataSize_ = 0;
    std::deque<Report> queue_;
    Report writing_;
};

}  // namespace sim
