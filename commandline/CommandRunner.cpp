#include "commandline/CommandRunner.h"

#include <cstdio>

#include "panel/controls/brightness/BrightnessMapping.h"
#include "panel/res/resource.h"

namespace ctl {

namespace {

constexpr int kAutoEntry = 0;
// A message box's text, on one line of the error output.
constexpr size_t kDialogTextMax = 120;

std::string PercentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

const char* OnOffWord(bool on) { return on ? "on" : "off"; }

}  // namespace

Outcome CommandRunner::Run(const Request& request) {
    if (!panel_.Find()) return Outcome{kExitNoPanel, "", "TavCtl: the panel (TavWin) is not running"};
    for (size_t i = 0; i < kPanelControlCount; ++i) {
        if (panel_.HasControl(kPanelControls[i])) continue;
        char line[128];
        std::snprintf(line, sizeof line,
                      "TavCtl: the window titled \"TavWin\" does not answer as the panel (it has no control %d)",
                      kPanelControls[i]);
        return Outcome{kExitNoAnswer, "", line};
    }

    const bool on = request.value != 0;
    switch (request.verb) {
        case Verb::Status: return Status(request.json);
        case Verb::Brightness:
            return RunChange(BrightnessChange("brightness " + std::to_string(request.value),
                                              TargetForPercent(request.value)));
        case Verb::BrightnessUp:
        case Verb::BrightnessDown: {
            const std::optional<int> position = panel_.SliderPosition(IDC_BRIGHTNESS);
            if (!position) return NoAnswer();
            const bool up = request.verb == Verb::BrightnessUp;
            return RunChange(BrightnessChange(up ? "brightness up" : "brightness down",
                                              up ? StepUp(*position) : StepDown(*position)));
        }
        case Verb::Speed: return RunChange(SpeedChange(request.value));
        case Verb::FullSpeed: return RunChange(FullSpeedChange(on));
        case Verb::Lan:
            return RunChange(SwitchChange(Setting::Lan, "lan", IDC_LAN_ON, IDC_LAN_OFF, on,
                                          "the LAN switch is greyed in the panel"));
        case Verb::Bluetooth:
            return RunChange(SwitchChange(Setting::Bluetooth, "bluetooth", IDC_BT_ON, IDC_BT_OFF, on,
                                          "the Bluetooth switch is greyed in the panel, as it is while LAN is off"));
        case Verb::Camera:
            return RunChange(SwitchChange(Setting::Camera, "camera", IDC_CAMERA_ON, IDC_CAMERA_OFF, on,
                                          "the camera switch is greyed in the panel"));
        case Verb::Wan:
            return RunChange(SwitchChange(Setting::Wan, "wan", IDC_WAN_ON, IDC_WAN_OFF, on,
                                          "the WAN switch is greyed in the panel, as it is while a WAN reset runs"));
        case Verb::WanReset: return RunChange(WanResetChange());
        case Verb::Show: return RunChange(WindowChange(true));
        case Verb::Hide: return RunChange(WindowChange(false));
        case Verb::Help:
        case Verb::Version: break;
    }
    return Outcome{kExitUsage, "", "TavCtl: nothing to ask the panel"};
}

Outcome CommandRunner::RunChange(const Change& change) {
    const std::optional<bool> already = change.already();
    if (!already) return NoAnswer();
    if (*already) return Done(change.setting);

    // The control may be greyed for a moment (a reset ending): it gets the
    // same time as the change itself.
    const unsigned start = clock_.NowMs();
    for (;;) {
        const std::string why = change.unusable();
        if (why.empty()) break;
        if (ElapsedSince(start) >= kChangeTimeLimitMs) return NotShown(change, why);
        clock_.Sleep(kPollMs);
    }
    if (!change.act()) return NoAnswer();
    for (;;) {
        const std::optional<bool> shown = change.shown();
        if (!shown) return NoAnswer();
        if (*shown) return Done(change.setting);
        if (ElapsedSince(start) >= kChangeTimeLimitMs) return NotShown(change, "");
        clock_.Sleep(kPollMs);
    }
}

Outcome CommandRunner::Status(bool json) {
    const std::optional<PanelStatus> status = ReadStatus(panel_);
    if (!status) return NoAnswer();
    return Outcome{kExitDone, json ? StatusJson(*status) : StatusText(*status), ""};
}

Outcome CommandRunner::Done(Setting setting) {
    const std::optional<PanelStatus> status = ReadStatus(panel_);
    if (!status) return NoAnswer();
    return Outcome{kExitDone, StatusLine(*status, setting) + "\n", ""};
}

Outcome CommandRunner::NotShown(const Change& change, const std::string& reason) {
    std::string line = "TavCtl: the panel did not show the change \"" + change.asked + "\" within 5 s";
    if (!reason.empty()) {
        line += ": " + reason;
    } else {
        const std::optional<PanelStatus> status = ReadStatus(panel_);
        if (!status) return NoAnswer();
        line += "; it shows \"" + StatusLine(*status, change.setting) + "\"";
    }
    return Outcome{kExitNotShown, "", line};
}

// A panel held up by its own message box (a settings file it cannot save)
// is not hung: the user is told what it waits for.
Outcome CommandRunner::NoAnswer() {
    if (!panel_.StillThere())
        return Outcome{kExitNoPanel, "", "TavCtl: the panel (TavWin) ended before it answered"};
    if (const std::optional<std::string> box = panel_.OpenDialogText()) {
        std::string line = "TavCtl: the panel (TavWin) did not answer within its time limit: it shows a dialog box";
        if (!box->empty()) line += " saying \"" + PrintableText(*box, kDialogTextMax) + "\"";
        return Outcome{kExitNoAnswer, "", line + "; close it in the panel"};
    }
    return Outcome{kExitNoAnswer, "",
                   "TavCtl: the panel (TavWin) did not answer within its time limit; it seems to hang"};
}

CommandRunner::Change CommandRunner::SwitchChange(Setting setting, const char* name, int onBox, int offBox,
                                                  bool on, std::string greyed) {
    const SwitchState wanted = on ? SwitchState::On : SwitchState::Off;
    const int box = on ? onBox : offBox;
    const auto isWanted = [this, onBox, offBox, wanted]() -> std::optional<bool> {
        const std::optional<SwitchState> state = ReadSwitch(panel_, onBox, offBox);
        if (!state) return std::nullopt;
        return *state == wanted;
    };
    Change change;
    change.setting = setting;
    change.asked = std::string(name) + " " + OnOffWord(on);
    change.already = isWanted;
    change.unusable = [this, box, greyed] { return panel_.Enabled(box) ? std::string() : greyed; };
    change.act = [this, box] { return panel_.Click(box); };
    change.shown = isWanted;
    return change;
}

// The level decides whether anything changes: positions that give the same
// level are the same brightness. The new state shows once the slider sits
// at the target and its percent text (which only the panel's own handler
// writes) says so.
CommandRunner::Change CommandRunner::BrightnessChange(const std::string& asked, SliderTarget target) {
    Change change;
    change.setting = Setting::Brightness;
    change.asked = asked;
    change.already = [this, target]() -> std::optional<bool> {
        const std::optional<int> position = panel_.SliderPosition(IDC_BRIGHTNESS);
        if (!position) return std::nullopt;
        return panel::BrightnessFromSlider(*position) == target.level;
    };
    change.unusable = [this] {
        return panel_.Enabled(IDC_BRIGHTNESS) ? std::string() : "the brightness slider is greyed in the panel";
    };
    change.act = [this, target] { return panel_.MoveSlider(IDC_BRIGHTNESS, target.position); };
    change.shown = [this, target]() -> std::optional<bool> {
        const std::optional<int> position = panel_.SliderPosition(IDC_BRIGHTNESS);
        if (!position) return std::nullopt;
        const std::optional<std::string> text = panel_.Text(IDC_BRIGHTNESS_VALUE);
        if (!text) return std::nullopt;
        return *position == target.position && *text == PercentText(target.position);
    };
    return change;
}

// The list shows the chosen entry as soon as it is chosen; the panel has
// taken the new mode once "Full Speed" is shown exactly in "Auto".
CommandRunner::Change CommandRunner::SpeedChange(int entry) {
    Change change;
    change.setting = Setting::Speed;
    change.asked = entry == kAutoEntry ? "speed auto" : "speed power-saving";
    change.already = [this, entry]() -> std::optional<bool> {
        const std::optional<int> selected = panel_.ListSelection(IDC_SPEED_MODE);
        if (!selected) return std::nullopt;
        return *selected == entry;
    };
    change.unusable = [this] {
        return panel_.Enabled(IDC_SPEED_MODE) ? std::string() : "the speed list is greyed in the panel";
    };
    change.act = [this, entry] { return panel_.Choose(IDC_SPEED_MODE, entry); };
    change.shown = [this, entry]() -> std::optional<bool> {
        const std::optional<int> selected = panel_.ListSelection(IDC_SPEED_MODE);
        if (!selected) return std::nullopt;
        return *selected == entry && panel_.Visible(IDC_FULL_SPEED) == (entry == kAutoEntry);
    };
    return change;
}

CommandRunner::Change CommandRunner::FullSpeedChange(bool on) {
    const auto isWanted = [this, on]() -> std::optional<bool> {
        const std::optional<bool> checked = panel_.Checked(IDC_FULL_SPEED);
        if (!checked) return std::nullopt;
        return *checked == on;
    };
    Change change;
    change.setting = Setting::FullSpeed;
    change.asked = std::string("full-speed ") + OnOffWord(on);
    change.already = isWanted;
    change.unusable = [this] {
        if (!panel_.Visible(IDC_FULL_SPEED))
            return std::string("\"Full Speed\" is hidden in the panel, as it is while the speed is power-saving");
        return panel_.Enabled(IDC_FULL_SPEED) ? std::string() : "\"Full Speed\" is greyed in the panel";
    };
    change.act = [this] { return panel_.Click(IDC_FULL_SPEED); };
    change.shown = isWanted;
    return change;
}

// A reset powers the module off, and two seconds later on again, with the
// WAN controls greyed until it settles: it has happened once the module
// shows on while the controls are still greyed.
CommandRunner::Change CommandRunner::WanResetChange() {
    Change change;
    change.setting = Setting::Wan;
    change.asked = "wan reset";
    change.already = []() -> std::optional<bool> { return false; };
    change.unusable = [this] {
        return panel_.Enabled(IDC_WAN_RESET) ? std::string()
                                             : "the WAN \"Reset\" button is greyed in the panel, as it is while a reset runs";
    };
    change.act = [this] { return panel_.Click(IDC_WAN_RESET); };
    change.shown = [this]() -> std::optional<bool> {
        const std::optional<SwitchState> wan = ReadSwitch(panel_, IDC_WAN_ON, IDC_WAN_OFF);
        if (!wan) return std::nullopt;
        return *wan == SwitchState::On && !panel_.Enabled(IDC_WAN_RESET);
    };
    return change;
}

// The tray icon's left click shows a hidden panel and hides a shown one. A
// minimised panel counts as shown there: its first click hides it, the
// second shows it restored.
CommandRunner::Change CommandRunner::WindowChange(bool show) {
    const PanelWindowState wanted = show ? PanelWindowState::Shown : PanelWindowState::Hidden;
    const auto isWanted = [this, wanted]() -> std::optional<bool> { return WindowStateOf(panel_) == wanted; };
    Change change;
    change.setting = Setting::Panel;
    change.asked = show ? "show" : "hide";
    change.already = isWanted;
    change.unusable = [] { return std::string(); };
    change.act = [this, wanted] {
        if (!panel_.ClickTrayIcon()) return false;
        if (WindowStateOf(panel_) == wanted) return true;
        return panel_.ClickTrayIcon();
    };
    change.shown = isWanted;
    return change;
}

}  // namespace ctl
