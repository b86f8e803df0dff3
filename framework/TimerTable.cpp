#include "framework/TimerTable.h"

namespace fx {

bool TimerTable::Add(uintptr_t id, TimerKind kind, Handler handler) {
    if (id == 0 || Has(id)) return false;
    entries_.emplace(id, Entry{kind, std::move(handler)});
    return true;
}

bool TimerTable::Start(uintptr_t id, unsigned periodMs) {
    auto found = entries_.find(id);
    if (found == entries_.end()) return false;
    found->second.running = clock_.Set(id, periodMs);
    return found->second.running;
}

void TimerTable::Stop(uintptr_t id) {
    auto found = entries_.find(id);
    if (found == entries_.end() || !found->second.running) return;
    clock_.Kill(id);
    found->second.running = false;
}

bool TimerTable::Running(uintptr_t id) const {
    auto found = entries_.find(id);
    return found != entries_.end() && found->second.running;
}

void TimerTable::ForgetAll() {
    for (auto& entry : entries_) entry.second.running = false;
}

TimerFiring TimerTable::Fire(uintptr_t id, bool held) {
    if (held) return TimerFiring::Swallowed;
    auto found = entries_.find(id);
    if (found == entries_.end() || !found->second.running) return TimerFiring::Ignored;
    if (found->second.kind == TimerKind::OneShot) Stop(id);
    found->second.handler();
    return TimerFiring::Ran;
}

}  // namespace fx
