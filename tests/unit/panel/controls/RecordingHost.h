// A panel dialog stand-in for the hardware controls' tests: keeps the state,
// check marks, list selections, running timers and existing windows, and
// records every action in order as one text line:
//   "send E5 1 1"  "save"  "load"  "push 0"  "aging 00E50101"  "osd 6"
//   "text 1008 -"  "check 1090 1"  "enable 1030 0"  "show 1090 1"
//   "select 1009 1"  "reset-list 1009"  "add 1009 Auto"
//   "start-timer 116 10000"  "stop-timer 116"  "post TavCam 16"
//   "run devcon.exe [enable @SD\VID_02DF&PID_9103*] 0"
//   "hold events"  "drop held events"  "release events"
#pragma once
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panel/controls/ControlsHost.h"

namespace panel {

// Actions append a line to log, many of them after updating a field below, and queries answer from
// those fields. The fields are public so that a test can preset an answer, such as an existing
// window, or read the last value without searching the log.
class RecordingHost : public ControlsHost {
public:
    // State() returns a reference to this, so a change made through it is seen here at once and
    // adds no line to log.
    HardwareState state;
    std::map<int, bool> checked;
    std::map<int, int> selection;
    std::map<int, std::vector<std::string>> lists;
    std::map<int, unsigned> timers;  // running timers and their periods
    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
    std::map<int, bool> shown;
    // Filled by the test alone: no method here adds or removes a title, so a posted message leaves
    // the window existing.
    std::set<std::string> windows;   // titles of existing top-level windows
    OsdKind visibleOsd = OsdNone;
    std::vector<std::string> log;

    // The log so far, emptied.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    HardwareState& State() override { return state; }
    void SaveSettings() override { log.push_back("save"); }
    void SendCommand(uint8_t command, int value, int digits) override {
        Record("send %02X %d %d", command, value, digits);
    }
    // Hiding clears visibleOsd whatever kind is passed, even if another kind is showing; the kind
    // passed goes into the log line.
    void ShowOsd(bool show, OsdKind kind) override {
        if (show) {
            visibleOsd = kind;
            Record("osd %d", static_cast<int>(kind));
        } else {
            visibleOsd = OsdNone;
            Record("osd-hide %d", static_cast<int>(kind));
        }
    }
    void SetItemText(int id, const std::string& text) override {
        texts[id] = text;
        Record("text %d %s", id, text.c_str());
    }
    void CheckItem(int id, bool on) override {
        checked[id] = on;
        Record("check %d %d", id, on ? 1 : 0);
    }
    bool IsItemChecked(int id) const override {
        auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    void EnableItem(int id, bool on) override {
        enabled[id] = on;
        Record("enable %d %d", id, on ? 1 : 0);
    }
    void ShowItem(int id, bool on) override {
        shown[id] = on;
        Record("show %d %d", id, on ? 1 : 0);
    }
    // No selection is -1, both for a list not touched yet and after ResetList.
    int ListSelection(int id) const override {
        auto it = selection.find(id);
        return it == selection.end() ? -1 : it->second;
    }
    void SelectListEntry(int id, int index) override {
        selection[id] = index;
        Record("select %d %d", id, index);
    }
    void ResetList(int id) override {
        lists[id].clear();
        selection[id] = -1;
        Record("reset-list %d", id);
    }
    void AddListEntry(int id, const std::string& text) override {
        lists[id].push_back(text);
        Record("add %d %s", id, text.c_str());
    }
    void SetSliderRange(int id, int minimum, int maximum) override {
        Record("slider-range %d %d %d", id, minimum, maximum);
    }
    void SetSliderTick(int id, int position) override { Record("slider-tick %d %d", id, position); }
    // Returns 0 whatever SetSliderPosition was given, since positions go into the log and are not
    // kept.
    int SliderPosition(int) const override { return 0; }
    void SetSliderPosition(int id, int position) override {
        Record("slider-pos %d %d", id, position);
    }
    // Starting a running timer replaces its period, so an id has one entry. Nothing counts down
    // here; a test has to call the timer's handler itself.
    void StartTimer(int id, unsigned periodMs) override {
        timers[id] = periodMs;
        Record("start-timer %d %u", id, periodMs);
    }
    // Logs a line even if the timer was not running.
    void StopTimer(int id) override {
        timers.erase(id);
        Record("stop-timer %d", id);
    }
    bool TimerRunning(int id) const override { return timers.count(id) != 0; }
    bool WindowExists(const char* title) const override { return windows.count(title) != 0; }
    void PostToWindow(const char* title, unsigned message) override {
        Record("post %s %u", title, message);
    }
    // Null parameters leave out the brackets, as passing null to %s is undefined; an empty string
    // would log [].
    void StartProgram(const char* file, const char* parameters, int showCommand) override {
        if (parameters)
            Record("run %s [%s] %d", file, parameters, showCommand);
        else
            Record("run %s %d", file, showCommand);
    }
    void StartUserProgram(const char* file) override { Record("run user %s", file); }
    OsdKind VisibleOsd() const override { return visibleOsd; }
    void NotifyAgingTool(uint32_t code) override { Record("aging %08X", code); }
    // Logs the call and leaves state alone, so a test that needs loaded settings changes state
    // itself.
    void LoadSettings() override { log.push_back("load"); }
    void PushControllerState(bool full) override { Record("push %d", full ? 1 : 0); }
    void HoldControllerEvents() override { log.push_back("hold events"); }
    void ReleaseControllerEvents(bool drop) override {
        log.push_back(drop ? "drop held events" : "release events");
    }

private:
    // The arguments pass straight through to snprintf, so strings must come as c_str() and each
    // type must match its format letter.
    template <typename... Args>
    void Record(const char* format, Args... args) {
        char line[160];
        // Cuts a line after 159 characters and still ends it with a null; SetItemText and
        // AddListEntry keep the full text in their maps.
        std::snprintf(line, sizeof line, format, args...);
        log.emplace_back(line);
    }
};

}  // namespace panel
