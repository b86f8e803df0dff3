// A recording stand-in for the panel dialog, with a trackbar that clamps
// like the real one and window timers on a simulated clock.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "panel/controls/ControlsHost.h"

namespace paneltest {

struct SentCommand {
    uint8_t command;
    int value;
    int digits;
    unsigned at;  // simulated time in ms
    bool operator==(const SentCommand& o) const {
        return command == o.command && value == o.value && digits == o.digits;
    }
};

class FakeControlsHost : public panel::ControlsHost {
public:
    panel::HardwareState state;
    int saves = 0;
    std::vector<SentCommand> sent;
    std::vector<std::pair<bool, panel::OsdKind>> osdCalls;
    // Where ShowOsd goes on (the dialog forwards it to the display).
    std::function<void(bool, panel::OsdKind)> onShowOsd;
    // A position set on a trackbar redraws it, which the real control
    // reports as custom-draw notifications.
    std::function<void(int id)> onSliderRedraw;

    std::map<int, std::string> texts;
    struct Slider {
        int minimum = 0, maximum = 0, tick = -1, position = 0;
    };
    std::map<int, Slider> sliders;

    panel::HardwareState& State() override { return state; }
    void SaveSettings() override { ++saves; }
    void SendCommand(uint8_t command, int value, int digits) override {
        sent.push_back(SentCommand{command, value, digits, now});
    }
    void ShowOsd(bool show, panel::OsdKind kind) override {
        osdCalls.emplace_back(show, kind);
        if (onShowOsd) onShowOsd(show, kind);
    }

    void SetItemText(int id, const std::string& text) override { texts[id] = text; }
    void CheckItem(int, bool) override {}
    bool IsItemChecked(int) const override { return false; }
    void EnableItem(int, bool) override {}
    void ShowItem(int, bool) override {}
    int ListSelection(int) const override { return -1; }
    void SelectListEntry(int, int) override {}
    void ResetList(int) override {}
    void AddListEntry(int, const std::string&) override {}

    void SetSliderRange(int id, int minimum, int maximum) override {
        sliders[id].minimum = minimum;
        sliders[id].maximum = maximum;
    }
    void SetSliderTick(int id, int position) override { sliders[id].tick = position; }
    int SliderPosition(int id) const override {
        auto it = sliders.find(id);
        return it == sliders.end() ? 0 : it->second.position;
    }
    void SetSliderPosition(int id, int position) override {
        Slider& s = sliders[id];
        s.position = position < s.minimum ? s.minimum : position > s.maximum ? s.maximum : position;
        if (onSliderRedraw) onSliderRedraw(id);
    }
    // The user drags the thumb: position and redraw, as the control does.
    void DragSlider(int id, int position) { SetSliderPosition(id, position); }

    // Window timers on a simulated clock: periodic until stopped.
    void StartTimer(int id, unsigned periodMs) override {
        timers[id] = Timer{periodMs, now + periodMs};
        ++timerStarts[id];
    }
    void StopTimer(int id) override { timers.erase(id); }
    bool TimerRunning(int id) const override { return timers.count(id) != 0; }
    // Moves the clock to `until`, handing every WM_TIMER due on the way to
    // `dispatch` in time order.
    void AdvanceTo(unsigned until, const std::function<void(int id)>& dispatch) {
        for (;;) {
            int nextId = 0;
            unsigned nextDue = 0;
            for (const auto& t : timers)
                if (t.second.due <= until && (nextId == 0 || t.second.due < nextDue)) {
                    nextId = t.first;
                    nextDue = t.second.due;
                }
            if (nextId == 0) break;
            now = nextDue;
            timers[nextId].due += timers[nextId].period;
            dispatch(nextId);
        }
        now = until;
    }
    void Advance(unsigned ms, const std::function<void(int id)>& dispatch) {
        AdvanceTo(now + ms, dispatch);
    }

    bool WindowExists(const char*) const override { return false; }
    void PostToWindow(const char*, unsigned) override {}
    void StartProgram(const char*, const char*, int) override {}
    void StartUserProgram(const char*) override {}
    panel::OsdKind VisibleOsd() const override { return panel::OsdNone; }
    void NotifyAgingTool(uint32_t) override {}
    void LoadSettings() override {}
    void PushControllerState(bool) override {}
    void HoldControllerEvents() override {}
    void ReleaseControllerEvents(bool) override {}

    struct Timer {
        unsigned period;
        unsigned due;
    };
    std::map<int, Timer> timers;
    std::map<int, int> timerStarts;
    unsigned now = 0;
};

}  // namespace paneltest
