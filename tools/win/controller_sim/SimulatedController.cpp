/*
 * Plays the controller's side of the link: one worker thread serves the named pipes, decodes what
 * the panel writes, answers sync requests and sends input reports. Callers never touch a running
 * pipe; they put reports in an outbox and signal an event, and the worker moves them on to the
 * controller's pipe. Incoming data goes through the decoder into records that callers copy out or
 * wait on. What happens is also collected as events, which the worker hands to an observer before
 * it wakes the waiting threads. Plug must come before sending, and the panel must have the
 * controller interface open.
 */
#include "SimulatedController.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "ControllerPipe.h"
#include "framework/Handle.h"
#include "panel/link/SyncWord.h"
#include "standin/CounterBlock.h"

namespace sim {

namespace {

// After this long without a byte, a command of unknown length is complete.
// (A known command is not cut by a pause: on a loaded machine the panel's
// next report can come later than this with the rest of it.)
constexpr DWORD kQuietFlushMs = 150;

// The argument has to equal the sync word in full; a command with the same code but another
// argument is recorded like any other and gets no answer.
bool IsSyncRequest(const DecodedCommand& c) {
    return c.code == 0xE0 && c.complete && c.argument == ctrl::kSyncWord;
}

}  // namespace

// Two locks with a fixed order: control_ first, then mutex_. control_ keeps Plug and Unplug apart,
// and mutex_ guards the records, the status, the options and the outbox. The worker takes mutex_
// but never control_, which is what lets Unplug hold control_ while it joins the worker. mutex_ is
// not recursive, so a method holding it must not call another one that locks it.
class SimulatedController::Impl {
public:
    explicit Impl(SimOptions options) : options_(std::move(options)) {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
        // An auto-reset event: several signals before the worker wakes may merge into one. Nothing
        // is lost by that, because the worker takes the whole outbox on each wake.
        wake_.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        for (std::size_t i = 0; i < kInterfaceCount; ++i) {
            status_[i].path = InterfacePath(SimInterfaces()[i]);
        }
        // An unusable size is replaced here and refused by SetReportSize, so later code can rely
        // on options_.reportSize being within the limits.
        if (options_.reportSize < kMinReportSize || options_.reportSize > kMaxReportSize) {
            options_.reportSize = kDefaultReportSize;
        }
        // Keeps the stand-ins' counter block alive while the simulator lives.
        OpenCounterBlock();
    }

    // The worker must be joined before the members go away; destroying a std::thread that is still
    // joinable ends the program.
    ~Impl() { Unplug(); }

    bool Plug() {
        std::lock_guard<std::mutex> control(control_);
        // A joinable worker is what "plugged" means to Plug and Unplug, so a second Plug is a
        // successful no-op.
        if (worker_.joinable()) return true;
        // Pipes are gathered in a local list and handed over only when all of them exist, so a
        // failure leaves nothing half plugged.
        std::vector<std::unique_ptr<ControllerPipe>> pipes;
        for (std::size_t i = 0; i < kInterfaceCount; ++i) {
            auto pipe = std::make_unique<ControllerPipe>(i, SimInterfaces()[i]);
            if (!pipe->Create()) {
                // Saved and set again because destroying the pipes already made can change the
                // thread's last error, which the caller may want to read.
                const DWORD error = GetLastError();
                pipes.clear();
                SetLastError(error);
                return false;
            }
            pipes.push_back(std::move(pipe));
        }
        pipes_ = std::move(pipes);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Has to be cleared before the thread starts, or a worker started after an earlier
            // Unplug would stop at its first wake.
            stop_ = false;
            plugged_ = true;
            for (InterfaceStatus& s : status_) s.served = true;
        }
        changed_.notify_all();
        worker_ = std::thread(&Impl::Run, this);
        return true;
    }

    // Must not be called from an observer: observers run on the worker, and this joins the worker.
    // Opens, closes and byte counts in status_ are kept for the next Plug.
    void Unplug() {
        std::lock_guard<std::mutex> control(control_);
        if (!worker_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        SetEvent(wake_.get());
        // mutex_ is already released here, since the worker needs it to finish. After the join
        // pipes_ belongs to this thread again and can be cleared.
        worker_.join();
        pipes_.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            plugged_ = false;
            for (InterfaceStatus& s : status_) {
                s.served = false;
                s.open = false;
            }
            // Reports accepted but not yet fetched by the worker are counted as done, so that
            // WaitForSent does not wait for them after the worker has gone.
            done_ += outbox_.size();
            outbox_.clear();
        }
        changed_.notify_all();
    }

    bool Plugged() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return plugged_;
    }

    void SetAnswerSync(bool answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        options_.answerSync = answer;
    }

    // Applies to text split from now on; reports already in the outbox keep the size they were cut
    // to.
    bool SetReportSize(std::size_t size) {
        if (size < kMinReportSize || size > kMaxReportSize) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        options_.reportSize = size;
        return true;
    }

    std::size_t ReportSize() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return options_.reportSize;
    }

    void SetSyncAnswer(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        options_.syncAnswer = std::move(text);
    }

    bool SendText(std::string_view text, std::vector<std::size_t> cuts) {
        // The size is copied under a lock of its own, because SendReports locks mutex_ again.
        // Empty text yields no reports, and SendReports then returns false.
        std::size_t size;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            size = options_.reportSize;
        }
        return SendReports(SplitIntoReports(text, size, std::move(cuts)));
    }

    bool SendReports(std::vector<Report> reports) {
        if (reports.empty()) return false;
        // The whole list is checked before any report is queued, so a call is accepted completely
        // or not at all.
        for (const Report& r : reports) {
            if (r.empty() || r.size() > kMaxReportSize) return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!plugged_ || !status_[kControllerIndex].open) return false;
            // Raised in the same locked section that fills the outbox, so a waiting thread cannot
            // see the reports without their count. True from this method means accepted, not
            // delivered.
            queued_ += reports.size();
            for (Report& r : reports) outbox_.push_back(std::move(r));
        }
        SetEvent(wake_.get());
        return true;
    }

    bool WaitForSent(DWORD ms) const {
        // done_ also counts dropped reports, so true does not prove that the panel read anything.
        // Both counters are read afresh on each check, so reports queued during the wait are
        // waited for too.
        return Wait(ms, [&] { return done_ >= queued_; });
    }

    std::vector<OutputReport> Reports() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }

    std::vector<std::uint8_t> ReceivedBytes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

    std::vector<DecodedCommand> Commands() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

    int SyncRequests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return syncRequests_;
    }

    std::vector<InterfaceStatus> Interfaces() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::vector<InterfaceStatus>(status_.begin(), status_.end());
    }

    bool PanelConnected() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return status_[kControllerIndex].open;
    }

    double ElapsedMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return ToMs(now.QuadPart);
    }

    // `pred` runs with mutex_ held, so it must read the fields directly and not call a locking
    // getter. It is tested before any waiting and once more at the time limit, so the result is
    // its value at that moment and ms 0 is a plain check.
    template <typename Pred>
    bool Wait(DWORD ms, Pred pred) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), pred);
    }

    // Returns an index into the recorded commands, or -1 when the time runs out. To wait for the
    // next match, pass the returned index + 1 as `from`. Indexes lose their meaning after
    // ClearRecords.
    int WaitForCommand(std::string_view prefix, DWORD ms, std::size_t from) const {
        int found = -1;
        Wait(ms, [&] {
            for (std::size_t i = from; i < commands_.size(); ++i) {
                if (TextMatches(commands_[i].Text(), prefix)) {
                    found = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Interface status and the queued/done counts stay as they are. The decoder is not reset
    // either, so a command that is half received now is still recorded when the rest arrives.
    void ClearRecords() {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.clear();
        bytes_.clear();
        commands_.clear();
        syncRequests_ = 0;
    }

    void SetObserver(std::function<void(const SimEvent&)> observer) {
        std::lock_guard<std::mutex> lock(mutex_);
        observer_ = std::move(observer);
    }

    // Fields read by the public waits.
    mutable std::mutex mutex_;
    // Used together with mutex_, so each field a wait tests must be changed under that lock.
    mutable std::condition_variable changed_;
    std::vector<OutputReport> reports_;
    std::vector<std::uint8_t> bytes_;
    std::vector<DecodedCommand> commands_;
    int syncRequests_ = 0;
    std::array<InterfaceStatus, kInterfaceCount> status_;
    std::size_t queued_ = 0;  // input reports accepted for sending
    std::size_t done_ = 0;    // ... written or dropped

private:
    // Converts to double before multiplying, so the product cannot overflow an integer. With a
    // frequency of 10000000, a difference of 25000 ticks gives 2.5 ms.
    double ToMs(LONGLONG qpc) const {
        return static_cast<double>(qpc - start_.QuadPart) * 1000.0 /
               static_cast<double>(frequency_.QuadPart);
    }

    // Takes no lock, because events_ is touched by the worker alone. That also allows posting
    // while mutex_ is held.
    void Post(SimEvent event) { events_.push_back(std::move(event)); }

    SimEvent Event(SimEvent::Kind kind, std::size_t index) const {
        SimEvent e;
        e.kind = kind;
        e.interfaceIndex = index;
        e.ms = ElapsedMs();
        return e;
    }

    // Hands the collected events to the observer, outside the lock, then
    // wakes the waits (so that an observer's output precedes whatever a
    // waiting thread does next).
    void Deliver() {
        if (events_.empty()) return;
        // The observer is copied under the lock and called without it, so it may use the getters.
        // A copy can still be running just after SetObserver has replaced it, so whatever the old
        // one refers to must live on until then.
        std::function<void(const SimEvent&)> observer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            observer = observer_;
        }
        if (observer) {
            for (const SimEvent& e : events_) observer(e);
        }
        events_.clear();
        changed_.notify_all();
    }

    void Run() {
        Post(Event(SimEvent::Kind::Plugged, kControllerIndex));
        // StartListening returning true is handled as a panel that is already there, so the pipe
        // goes straight to the opened step instead of waiting for an event.
        for (auto& pipe : pipes_) {
            if (pipe->StartListening()) Serve(*pipe, ControllerPipe::Completion::Opened);
        }
        Deliver();
        for (;;) {
            // One wake event plus a read and a write event for each interface: 1 + 2 * 3 = 7. The
            // three arrays run in parallel and are rebuilt on every pass, since a pipe without an
            // event to wait for is left out.
            constexpr std::size_t kMaxHandles = 1 + 2 * kInterfaceCount;
            std::array<HANDLE, kMaxHandles> handles{};
            std::array<ControllerPipe*, kMaxHandles> owners{};
            std::array<bool, kMaxHandles> isWrite{};
            DWORD count = 0;
            // The wake event comes first, so it wins when several handles are signalled at once,
            // and index 0 never needs an owner.
            handles[count++] = wake_.get();
            for (auto& pipe : pipes_) {
                if (HANDLE r = pipe->readEvent()) {
                    handles[count] = r;
                    owners[count++] = pipe.get();
                }
                if (HANDLE w = pipe->writeEvent()) {
                    handles[count] = w;
                    owners[count] = pipe.get();
                    isWrite[count++] = true;
                }
            }
            bool flushPending;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                flushPending = decoder_.HasOpenEnded();
            }
            const DWORD r = WaitForMultipleObjects(count, handles.data(), FALSE,
                                                   flushPending ? kQuietFlushMs : INFINITE);
            if (r == WAIT_TIMEOUT) {
                std::vector<DecodedCommand> out;
                // The lock lasts to the end of this branch, as NoteCommands requires, and is gone
                // before Deliver takes it again.
                std::lock_guard<std::mutex> lock(mutex_);
                decoder_.Flush(out);
                NoteCommands(out);
            } else if (r == WAIT_OBJECT_0) {
                std::deque<Report> outbox;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Leaves before the swap, so reports still in the outbox stay there for Unplug
                    // to count.
                    if (stop_) break;
                    // Swapping keeps the locked section short; the pipe work below is done without
                    // the lock.
                    outbox.swap(outbox_);
                }
                ControllerPipe& controller = *pipes_[kControllerIndex];
                // The panel may have closed the pipe after SendReports accepted the reports. They
                // are then counted and reported as dropped, not kept for the next panel.
                if (controller.connected()) {
                    for (Report& report : outbox) controller.Queue(std::move(report));
                } else {
                    NoteDropped(outbox);
                }
            } else if (r > WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + count) {
                // `i` indexes the same slot in all three arrays, which gives the pipe and whether
                // its write or its read has finished.
                const DWORD i = r - WAIT_OBJECT_0;
                ControllerPipe& pipe = *owners[i];
                Serve(pipe, isWrite[i] ? pipe.CompleteWrite() : pipe.CompleteRead());
            } else {
                // Should not happen; avoid spinning.
                Sleep(10);
            }
            Deliver();
        }
        // Queued reports are counted as dropped before their pipe is destroyed, so their events
        // come ahead of the final Unplugged event.
        for (auto& pipe : pipes_) {
            NoteDropped(pipe->DropQueued());
            pipe->Destroy();
        }
        // The observer gets this while Plugged() still returns true, because Unplug clears that
        // flag only after the join.
        Post(Event(SimEvent::Kind::Unplugged, kControllerIndex));
        Deliver();
    }

    // Carries one completion and whatever follows from it at once.
    void Serve(ControllerPipe& pipe, ControllerPipe::Completion c) {
        using C = ControllerPipe::Completion;
        // Loops because one step can lead directly to the next: a read that cannot be started
        // counts as a close, and a Reset that returns true means the next panel is handled as
        // opened at once. None ends the loop until an event is signalled.
        while (c != C::None) {
            switch (c) {
            case C::Opened:
                NoteOpened(pipe);
                c = pipe.StartRead() ? C::None : C::Closed;
                break;
            case C::Data:
                // The data is recorded before the next read is started, so the pipe's buffer has
                // been copied by then.
                NoteData(pipe);
                c = pipe.StartRead() ? C::None : C::Closed;
                break;
            case C::Closed:
                // The queue is emptied before the pipe is reset, so the next panel does not
                // receive reports meant for the last one.
                NoteDropped(pipe.DropQueued());
                NoteClosed(pipe);
                c = pipe.Reset() ? C::Opened : C::None;
                break;
            case C::Written:
            case C::WriteFailed:
                // The finished report is noted before the next write is started. A failed write
                // counts as dropped but does not close the interface here; that is left to a
                // Closed completion.
                NoteWritten(pipe, c == C::Written);
                pipe.ContinueWriting();
                c = C::None;
                break;
            case C::None:
                break;
            }
        }
    }

    void NoteOpened(ControllerPipe& pipe) {
        std::lock_guard<std::mutex> lock(mutex_);
        InterfaceStatus& s = status_[pipe.index()];
        s.open = true;
        ++s.opens;
        if (pipe.index() == kControllerIndex) {
            // A new panel: no half command carries over.
            decoder_.Reset();
        }
        Post(Event(SimEvent::Kind::Opened, pipe.index()));
    }

    void NoteClosed(ControllerPipe& pipe) {
        std::lock_guard<std::mutex> lock(mutex_);
        InterfaceStatus& s = status_[pipe.index()];
        s.open = false;
        ++s.closes;
        // Bytes of an unfinished command are flushed into the records now, ahead of the Closed
        // event, since the reset at the next open would discard them.
        if (pipe.index() == kControllerIndex) {
            std::vector<DecodedCommand> out;
            decoder_.Flush(out);
            NoteCommands(out);
        }
        Post(Event(SimEvent::Kind::Closed, pipe.index()));
    }

    void NoteData(ControllerPipe& pipe) {
        LARGE_INTEGER now;
        // The time is taken before waiting for the lock, so a caller holding mutex_ does not make
        // the report look later than it was.
        QueryPerformanceCounter(&now);
        const std::uint8_t* data = pipe.data();
        const std::size_t size = pipe.dataSize();
        std::vector<Report> answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            status_[pipe.index()].bytesWritten += size;
            // The silent interfaces only have their bytes counted; nothing is recorded, decoded or
            // answered for them.
            if (pipe.index() != kControllerIndex) return;
            OutputReport report;
            report.bytes.assign(data, data + size);
            report.qpc = now.QuadPart;
            report.ms = ToMs(now.QuadPart);
            reports_.push_back(report);
            // Only this flat record loses its zero bytes: 00 E1 3C 00 adds E1 3C. The stored
            // report and the decoder get the data whole.
            for (std::size_t i = 0; i < size; ++i) {
                if (data[i] != 0) bytes_.push_back(data[i]);
            }
            std::vector<DecodedCommand> out;
            decoder_.Feed(data, size, report.ms, out);
            // Counted before NoteCommands, which moves the commands out and empties the list.
            int syncs = 0;
            for (const DecodedCommand& c : out) {
                if (IsSyncRequest(c)) ++syncs;
            }
            NoteCommands(out);
            // One report can complete several sync requests, and each gets an answer of its own.
            // With report size 9, a 12-character answer takes two reports, of 8 and 4 characters.
            // Ignored requests are counted in syncRequests_ as well.
            for (int i = 0; i < syncs; ++i) {
                ++syncRequests_;
                if (!options_.answerSync) {
                    Post(Event(SimEvent::Kind::SyncIgnored, kControllerIndex));
                    continue;
                }
                const std::string text = options_.syncAnswer.empty()
                                             ? std::string(ctrl::kSyncWord)
                                             : options_.syncAnswer;
                for (Report& r : SplitIntoReports(text, options_.reportSize)) {
                    answer.push_back(std::move(r));
                }
                Post(Event(SimEvent::Kind::SyncAnswered, kControllerIndex));
            }
            // Counted under the lock before the reports reach the pipe, so done_ cannot run ahead
            // of queued_.
            queued_ += answer.size();
        }
        for (Report& r : answer) pipe.Queue(std::move(r));
    }

    // With mutex_ held.
    void NoteCommands(std::vector<DecodedCommand>& out) {
        for (DecodedCommand& c : out) {
            SimEvent e = Event(SimEvent::Kind::Command, kControllerIndex);
            // The event gets a copy because the command itself is moved into the records below.
            // Its time is the one the decoder gave, not the moment of posting.
            e.command = c;
            e.ms = c.ms;
            Post(std::move(e));
            commands_.push_back(std::move(c));
        }
        out.clear();
    }

    void NoteWritten(ControllerPipe& pipe, bool written) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
        SimEvent e = Event(written ? SimEvent::Kind::Sent : SimEvent::Kind::Dropped, pipe.index());
        e.report = pipe.written();
        Post(std::move(e));
    }

    // Events name the controller's interface without asking for the pipe, because no other pipe is
    // ever given reports to send.
    void NoteDropped(const std::deque<Report>& dropped) {
        if (dropped.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        done_ += dropped.size();
        for (const Report& r : dropped) {
            SimEvent e = Event(SimEvent::Kind::Dropped, kControllerIndex);
            e.report = r;
            Post(std::move(e));
        }
    }

    std::mutex control_;  // Plug and Unplug, one at a time
    SimOptions options_;
    LARGE_INTEGER frequency_{};
    LARGE_INTEGER start_{};
    fx::UniqueHandle wake_;
    std::thread worker_;
    std::vector<std::unique_ptr<ControllerPipe>> pipes_;  // the worker's while it runs
    bool stop_ = false;
    bool plugged_ = false;
    std::deque<Report> outbox_;
    CommandDecoder decoder_;
    std::function<void(const SimEvent&)> observer_;
    std::vector<SimEvent> events_;  // the worker's, delivered by Deliver
};

SimulatedController::SimulatedController(SimOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
SimulatedController::~SimulatedController() = default;

bool SimulatedController::Plug() { return impl_->Plug(); }
void SimulatedController::Unplug() { impl_->Unplug(); }
bool SimulatedController::Plugged() const { return impl_->Plugged(); }
void SimulatedController::SetAnswerSync(bool answer) { impl_->SetAnswerSync(answer); }
bool SimulatedController::SetReportSize(std::size_t size) { return impl_->SetReportSize(size); }
std::size_t SimulatedController::ReportSize() const { return impl_->ReportSize(); }
void SimulatedController::SetSyncAnswer(std::string text) { impl_->SetSyncAnswer(std::move(text)); }
bool SimulatedController::SendText(std::string_view text, std::vector<std::size_t> cuts) {
    return impl_->SendText(text, std::move(cuts));
}
bool SimulatedController::SendReports(std::vector<Report> reports) {
    return impl_->SendReports(std::move(reports));
}
bool SimulatedController::WaitForSent(DWORD ms) const { return impl_->WaitForSent(ms); }
std::vector<OutputReport> SimulatedController::Reports() const { return impl_->Reports(); }
std::vector<std::uint8_t> SimulatedController::ReceivedBytes() const {
    return impl_->ReceivedBytes();
}
std::vector<DecodedCommand> SimulatedController::Commands() const { return impl_->Commands(); }
std::vector<std::string> SimulatedController::CommandTexts() const {
    std::vector<std::string> texts;
    // Works on a copy of the records, so the texts are made without holding the lock.
    for (const DecodedCommand& c : impl_->Commands()) texts.push_back(c.Text());
    return texts;
}
int SimulatedController::SyncRequests() const { return impl_->SyncRequests(); }
std::vector<InterfaceStatus> SimulatedController::Interfaces() const {
    return impl_->Interfaces();
}
bool SimulatedController::PanelConnected() const { return impl_->PanelConnected(); }
double SimulatedController::ElapsedMs() const { return impl_->ElapsedMs(); }

bool SimulatedController::WaitForPanel(DWORD ms) const {
    // Reads the field directly instead of calling PanelConnected, which would lock mutex_ a second
    // time inside the wait.
    return impl_->Wait(ms, [this] { return impl_->status_[kControllerIndex].open; });
}
bool SimulatedController::WaitForPanelGone(DWORD ms) const {
    return impl_->Wait(ms, [this] { return !impl_->status_[kControllerIndex].open; });
}
bool SimulatedController::WaitForBytes(std::size_t count, DWORD ms) const {
    // Counts the bytes without zeros, in total since the last ClearRecords and not from the start
    // of this call.
    return impl_->Wait(ms, [&] { return impl_->bytes_.size() >= count; });
}
bool SimulatedController::WaitForReports(std::size_t count, DWORD ms) const {
    return impl_->Wait(ms, [&] { return impl_->reports_.size() >= count; });
}
bool SimulatedController::WaitForSyncRequest(DWORD ms, int count) const {
    // `count` is a total as well: requests that came before the call are included unless the
    // records were cleared.
    return impl_->Wait(ms, [&] { return impl_->syncRequests_ >= count; });
}
int SimulatedController::WaitForCommand(std::string_view prefix, DWORD ms,
                                        std::size_t from) const {
    return impl_->WaitForCommand(prefix, ms, from);
}
void SimulatedController::ClearRecords() { impl_->ClearRecords(); }
void SimulatedController::SetObserver(std::function<void(const SimEvent&)> observer) {
    impl_->SetObserver(std::move(observer));
}

std::string TestBinDir() {
    char buf[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("TAV_TESTBIN_DIR", buf, sizeof buf);
    // The call returns 0 when the variable is missing and the size it needs when the buffer is too
    // small; in both cases the folder set at build time is used.
    if (n > 0 && n < sizeof buf) return buf;
    return TAV_SIM_TESTBIN_DIR;
}

bool CopyStandInDlls(const std::string& folder) {
    const std::string from = TestBinDir();
    for (const char* dll : {"hid.dll", "setupapi.dll"}) {
        const std::string source = from + "\\" + dll;
        const std::string target = folder + "\\" + dll;
        // FALSE lets the copy replace a DLL that is already there. The first failure ends the
        // loop, so hid.dll may have been copied even when the result is false.
        if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return false;
    }
    return true;
}

StandInCounters ReadStandInCounters() {
    StandInCounters c;
    const CounterBlock* b = OpenCounterBlock();
    // When the block cannot be opened, the caller gets default-constructed counters and no error.
    if (!b) return c;
    c.listsCreated = b->listsCreated;
    c.listsDestroyed = b->listsDestroyed;
    c.detailQueries = b->detailQueries;
    c.attributeQueries = b->attributeQueries;
    c.productQueries = b->productQueries;
    return c;
}

}  // namespace sim
