#include "panel/shell/PanelTimers.h"

namespace panel {

namespace {

struct Slot {
    int id;
    int PanelTimers::*member;
};

// The dispatch order.
constexpr Slot kOrder[] = {
    {kTimerSync, &PanelTimers::sync},
    {kTimerParse, &PanelTimers::parse},
    {kTimerTransmit, &PanelTimers::transmit},
    {kTimerSlider, &PanelTimers::slider},
    {kTimerStatePush, &PanelTimers::statePush},
    {kTimerWanReset, &PanelTimers::wanReset},
    {kTimerWanReenable, &PanelTimers::wanReenable},
    {kTimerLanPoll, &PanelTimers::lanPoll},
    {kTimerCameraRestart, &PanelTimers::cameraRestart},
    {kTimerOsdHide, &PanelTimers::osdHide},
};

}  // namespace

int* PanelTimers::Member(int id) {
    for (const Slot& slot : kOrder)
        if (slot.id == id) return &(this->*slot.member);
    return nullptr;
}

const int* PanelTimers::Member(int id) const {
    return const_cast<PanelTimers*>(this)->Member(id);
}

TimerDecision DecideTimer(const PanelTimers& timers, uintptr_t firedId, bool suspended,
                          bool exiting) {
    if (suspended || exiting) return TimerDecision{0, false};
    for (const Slot& slot : kOrder) {
        const int value = timers.*slot.member;
        if (value != 0 && static_cast<uintptr_t>(value) == firedId) return TimerDecision{slot.id, true};
    }
    return TimerDecision{0, true};
}

}  // namespace panel
