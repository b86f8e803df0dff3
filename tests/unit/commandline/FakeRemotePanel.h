// A panel for TavCtl's tests: control states by id, a small model of the
// panel's handlers (what a click, a list choice, a slider move and a tray
// click change, some only after a delay on the fake clock), a count of the
// requests that need the panel's thread, and a point after which it hangs.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commandline/RemotePanel.h"
#include "panel/res/resource.h"

namespace ctltest {

// Time that passes only in Sleep, with work due at given times.
class FakeClock : public ctl::Clock {
public:
    unsigned NowMs() override { return now; }
    void Sleep(unsigned ms) override {
        const unsigned until = now + ms;
        for (;;) {
            auto next = due.begin();
            if (next == due.end() || next->first > until) break;
            now = next->first;
            auto work = std::move(next->second);
            due.erase(next);
            work();
        }
        now = until;
        slept += ms;
    }
    void At(unsigned ms, std::function<void()> work) { due.emplace(now + ms, std::move(work)); }

    unsigned now = 1000;
    unsigned slept = 0;
    std::multimap<unsigned, std::function<void()>> due;
};

class FakeRemotePanel : public ctl::RemotePanel {
public:
    explicit FakeRemotePanel(FakeClock& clock) : clock_(clock) {
        text[IDC_LINK_LABEL] = "XCOM3";
        text[IDC_BRIGHTNESS_VALUE] = "50%";
        text[IDC_STATUS_1057] = "w1.42";
        selection[IDC_SPEED_MODE] = 0;
        checked[IDC_FULL_SPEED] = true;
        SetSwitch(IDC_LAN_ON, IDC_LAN_OFF, true);
        SetSwitch(IDC_BT_ON, IDC_BT_OFF, false);
        SetSwitch(IDC_CAMERA_ON, IDC_CAMERA_OFF, false);
        SetSwitch(IDC_WAN_ON, IDC_WAN_OFF, false);
    }

    // --- the panel's state ---
    bool running = true;                  // a window titled "TavWin" exists
    bool gone = false;                    // it vanished after it was found
    std::set<int> missing;                // controls it lacks
    std::set<int> disabled;
    std::set<int> hidden;
    std::map<int, bool> checked;
    std::map<int, int> selection;
    std::map<int, std::string> text;
    int slider = 50;
    bool windowVisible = false;
    bool windowMinimised = false;
    std::string version = "1.4.2.0";
    std::optional<std::string> dialogText;  // a dialog box the panel shows
    // Requests the panel answers before it hangs (-1: it never does).
    int answersLeft = -1;
    // The panel answers but its handlers change nothing.
    bool refuses = false;
    // How long the slider settles before the panel applies the position.
    unsigned sliderSettleMs = 200;

    // --- what TavCtl did ---
    std::vector<std::string> actions;  // "click 1013", "choose 1009 1", "slider 1010 30", "tray"
    int requests = 0;                  // that needed the panel's thread
    int unanswered = 0;

    void SetSwitch(int onBox, int offBox, bool on) {
        checked[onBox] = on;
        checked[offBox] = !on;
    }

    bool Find() override { return running; }
    bool StillThere() const override { return running && !gone; }
    bool HasControl(int id) const override { return running && !missing.count(id); }
    bool Enabled(int id) const override { return HasControl(id) && !disabled.count(id); }
    bool Visible(int id) const override { return HasControl(id) && !hidden.count(id); }
    bool WindowVisible() const override { return windowVisible; }
    bool WindowMinimised() const override { return windowMinimised; }

    std::optional<bool> Checked(int id) override {
        if (!Answer()) return std::nullopt;
        return checked[id];
    }
    std::optional<int> ListSelection(int id) override {
        if (!Answer()) return std::nullopt;
        return selection.count(id) ? selection[id] : -1;
    }
    std::optional<int> SliderPosition(int) override {
        if (!Answer()) return std::nullopt;
        return slider;
    }
    std::optional<std::string> Text(int id) override {
        if (!Answer()) return std::nullopt;
        return text[id];
    }
    std::string ProgramVersion() override { return version; }
    std::optional<std::string> OpenDialogText() const override { return dialogText; }

    bool Click(int id) override {
        actions.push_back("click " + std::to_string(id));
        if (!Answer()) return false;
        if (!refuses) OnClick(id);
        return true;
    }
    bool Choose(int id, int index) override {
        actions.push_back("choose " + std::to_string(id) + " " + std::to_string(index));
        if (!Answer()) return false;
        selection[id] = index;  // the list itself shows the choice
        if (!refuses && id == IDC_SPEED_MODE) {
            if (index == 0) hidden.erase(IDC_FULL_SPEED);
            else hidden.insert(IDC_FULL_SPEED);
        }
        return true;
    }
    bool MoveSlider(int id, int position) override {
        actions.push_back("slider " + std::to_string(id) + " " + std::to_string(position));
        if (!Answer()) return false;
        slider = position;  // the thumb moves; the panel applies it once settled
        if (!refuses)
            clock_.At(sliderSettleMs, [this, position] { text[IDC_BRIGHTNESS_VALUE] = std::to_string(position) + "%"; });
        return true;
    }
    bool ClickTrayIcon() override {
        actions.push_back("tray");
        if (!Answer()) return false;
        if (refuses) return true;
        // The panel's shown flag is set while it is visible, minimised or
        // not: a click hides a visible panel and shows a hidden one restored.
        windowVisible = !windowVisible;
        windowMinimised = false;
        return true;
    }

private:
    bool Answer() {
        ++requests;
        if (gone || answersLeft == 0) {
            ++unanswered;
            return false;
        }
        if (answersLeft > 0) --answersLeft;
        return true;
    }

    // The panel's handlers, as far as TavCtl sees them.
    void OnClick(int id) {
        if (disabled.count(id)) return;
        const std::pair<int, int> pairs[] = {{IDC_LAN_ON, IDC_LAN_OFF},
                                             {IDC_BT_ON, IDC_BT_OFF},
                                             {IDC_CAMERA_ON, IDC_CAMERA_OFF},
                                             {IDC_WAN_ON, IDC_WAN_OFF}};
        for (const auto& p : pairs) {
            if (id == p.first) SetSwitch(p.first, p.second, true);
            if (id == p.second) SetSwitch(p.first, p.second, false);
        }
        if (id == IDC_FULL_SPEED) checked[id] = !checked[id];
        if (id == IDC_WAN_RESET) {
            for (int c : {IDC_WAN_RESET, IDC_WAN_ON, IDC_WAN_OFF}) disabled.insert(c);
            SetSwitch(IDC_WAN_ON, IDC_WAN_OFF, false);
            clock_.At(2000, [this] { SetSwitch(IDC_WAN_ON, IDC_WAN_OFF, true); });
            clock_.At(22000, [this] {
                for (int c : {IDC_WAN_RESET, IDC_WAN_ON, IDC_WAN_OFF}) disabled.erase(c);
            });
        }
    }

    FakeClock& clock_;
};

}  // namespace ctltest
