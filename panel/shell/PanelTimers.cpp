/*
 * Finds a timer's kind by scanning kPanelTimers for its id.
 */
#include "panel/shell/PanelTimers.h"

namespace panel {

fx::TimerKind PanelTimerKind(int id) {
    for (const PanelTimer& timer : kPanelTimers)
        if (timer.id == id) return timer.kind;
    return fx::TimerKind::Periodic;
}

}  // namespace panel
