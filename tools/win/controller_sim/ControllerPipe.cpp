#include "ControllerPipe.h"

#include "framework/NewerWindowsCalls.h"

namespace sim {

ControllerPipe::ControllerPipe(std::size_t index, const SimInterface& iface)
    : index_(index), iface_(iface) {}

ControllerPipe::~ControllerPipe() { Destroy(); }

bool ControllerPipe::Create() {
    readEvent_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    writeEvent_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!readEvent_ || !writeEvent_) return false;
    readOv_.hEvent = readEvent_.get();
    writeOv_.hEvent = writeEvent_.get();
    // One instance, made by us only: a second simulator fails here instead
    // of sharing the name. Local clients only.
    pipe_.reset(CreateNamedPipeA(InterfacePath(iface_).c_str(),
                                 PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED |
                                     FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT |
                                     PIPE_REJECT_REMOTE_CLIENTS,
                                 1, 4096, 4096, 0, nullptr));
    return pipe_.valid();
}

void ControllerPipe::WaitPending(OVERLAPPED& ov, bool& pending) {
    if (!pending) return;
    DWORD n = 0;
    GetOverlappedResult(pipe_.get(), &ov, &n, TRUE);
    pending = false;
}

void ControllerPipe::Destroy() {
    if (pipe_.valid()) {
        fx::CancelPendingIo(pipe_.get(), nullptr);
        WaitPending(readOv_, readPending_);
        WaitPending(writeOv_, writePending_);
    }
    pipe_.reset();
    listening_ = false;
    connected_ = false;
    queue_.clear();
}

bool ControllerPipe::StartListening() {
    connected_ = false;
    // A client that came and went before we listened leaves the pipe in a
    // closing state: disconnect it and try again (a bounded number of times).
    for (int attempt = 0; attempt < 4; ++attempt) {
        ResetEvent(readEvent_.get());
        listening_ = true;
        if (ConnectNamedPipe(pipe_.get(), &readOv_)) {
            // Overlapped connects normally pend; a direct success means the
            // client is there and the event is already signalled.
            readPending_ = true;
            return false;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            readPending_ = true;
            return false;
        }
        if (error == ERROR_PIPE_CONNECTED) {
            listening_ = false;
            connected_ = true;
            return true;
        }
        listening_ = false;
        if (error != ERROR_NO_DATA) return false;
        DisconnectNamedPipe(pipe_.get());
    }
    return false;
}

bool ControllerPipe::StartRead() {
    ResetEvent(readEvent_.get());
    if (ReadFile(pipe_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr,
                 &readOv_)) {
        readPending_ = true;
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
        readPending_ = true;
        return true;
    }
    return false;
}

ControllerPipe::Completion ControllerPipe::CompleteRead() {
    if (!readPending_) return Completion::None;
    DWORD n = 0;
    const BOOL ok = GetOverlappedResult(pipe_.get(), &readOv_, &n, FALSE);
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!ok && error == ERROR_IO_INCOMPLETE) return Completion::None;
    readPending_ = false;
    if (listening_) {
        listening_ = false;
        if (ok) {
            connected_ = true;
            return Completion::Opened;
        }
        // The client left before the connect was noticed.
        return Reset() ? Completion::Opened : Completion::None;
    }
    if (ok || error == ERROR_MORE_DATA) {
        // A message longer than the buffer arrives in pieces.
        dataSize_ = n;
        return Completion::Data;
    }
    return Completion::Closed;
}

void ControllerPipe::Queue(Report report) {
    queue_.push_back(std::move(report));
    if (connected_ && !writePending_) StartWrite();
}

void ControllerPipe::ContinueWriting() {
    if (connected_ && !writePending_) StartWrite();
}

void ControllerPipe::StartWrite() {
    if (queue_.empty()) return;
    writing_ = std::move(queue_.front());
    queue_.pop_front();
    ResetEvent(writeEvent_.get());
    if (WriteFile(pipe_.get(), writing_.data(), static_cast<DWORD>(writing_.size()), nullptr,
                  &writeOv_) ||
        GetLastError() == ERROR_IO_PENDING) {
        writePending_ = true;
        return;
    }
    // The client is going away; the report stays queued until the read side
    // notices and the queue is dropped.
    queue_.push_front(std::move(writing_));
    writing_.clear();
}

ControllerPipe::Completion ControllerPipe::CompleteWrite() {
    if (!writePending_) return Completion::None;
    DWORD n = 0;
    const BOOL ok = GetOverlappedResult(pipe_.get(), &writeOv_, &n, FALSE);
    if (!ok && GetLastError() == ERROR_IO_INCOMPLETE) return Completion::None;
    writePending_ = false;
    return ok ? Completion::Written : Completion::WriteFailed;
}

std::deque<Report> ControllerPipe::DropQueued() {
    std::deque<Report> dropped;
    dropped.swap(queue_);
    if (writePending_) {
        fx::CancelPendingIo(pipe_.get(), &writeOv_);
        WaitPending(writeOv_, writePending_);
        dropped.push_front(std::move(writing_));
        writing_.clear();
    }
    return dropped;
}

bool ControllerPipe::Reset() {
    connected_ = false;
    DropQueued();
    DisconnectNamedPipe(pipe_.get());
    return StartListening();
}

}  // namespace sim
