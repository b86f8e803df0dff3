// The window timers of one dialog by id: the handler of each, whether it is
// one-shot, and which ones run. Portable; the dialog supplies the clock.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace fx {

// A one-shot timer is stopped before its handler runs; a periodic one runs
// until it is stopped.
enum class TimerKind { Periodic, OneShot };

// What became of one timer message.
enum class TimerFiring {
    Ran,        // the handler of a running timer ran
    Ignored,    // no running timer of the table has this id
    Swallowed,  // timers are held: nothing ran, and the message goes no further
};

// The platform's timers underneath (SetTimer/KillTimer on one window).
class TimerClock {
public:
    virtual ~TimerClock() = default;
    // True when the timer now runs.
    virtual bool Set(uintptr_t id, unsigned periodMs) = 0;
    virtual void Kill(uintptr_t id) = 0;
};

class TimerTable {
public:
    using Handler = std::function<void()>;

    explicit TimerTable(TimerClock& clock) : clock_(clock) {}

    // Registers the handler of timer `id`. False, and nothing changes, for
    // id 0 or an id that already has a handler.
    bool Add(uintptr_t id, TimerKind kind, Handler handler);
    bool Has(uintptr_t id) const { return entries_.count(id) != 0; }

    // Starts (or restarts with the new period) timer `id`. False for an id
    // without a handler or when the platform refused.
    bool Start(uintptr_t id, unsigned periodMs);
    // Stops timer `id`; nothing happens when it does not run.
    void Stop(uintptr_t id);
    bool Running(uintptr_t id) const;
    // Forgets that any timer runs (their window is gone).
    void ForgetAll();

    // A timer message for `id`. `held`: timers are held (the program is
    // suspended or ending), so nothing runs.
    TimerFiring Fire(uintptr_t id, bool held);

private:
    struct Entry {
        TimerKind kind;
        Handler handler;
        bool running = false;
    };
    TimerClock& clock_;
    std::map<uintptr_t, Entry> entries_;
};

}  // namespace fx
