#include "panel/controls/speed/SpeedControls.h"

#include "panel/link/CommandCodes.h"
#include "panel/res/resource.h"

namespace panel {

namespace {
constexpr const char* kSpeedModeNames[] = {"Auto", "Power Saving"};
constexpr int kSpeedModeCount = 2;

bool IsSpeedMode(int value) { return value >= 0 && value < kSpeedModeCount; }
}  // namespace

void SpeedControls::InitSpeedControls() {
    const HardwareState& state = host_.State();
    host_.ResetList(IDC_SPEED_MODE);
    for (const char* name : kSpeedModeNames) host_.AddListEntry(IDC_SPEED_MODE, name);
    host_.SelectListEntry(IDC_SPEED_MODE, static_cast<int>(ValueOf(state.speedMode)));
    host_.CheckItem(IDC_FULL_SPEED, ValueOf(state.fullSpeed) == kFullSpeedOn);
    ShowFullSpeedBox();
    host_.SetItemText(IDC_SPEED_TEXT, "-");
}

void SpeedControls::ShowFullSpeedBox() {
    host_.ShowItem(IDC_FULL_SPEED, ValueOf(host_.State().speedMode) == 0);
}

void SpeedControls::ApplySpeedMode() {
    HardwareState& state = host_.State();
    const int selected = host_.ListSelection(IDC_SPEED_MODE);
    // Only the two list entries are modes; "no selection" changes nothing.
    if (!IsSpeedMode(selected)) return;
    if (static_cast<uint32_t>(selected) == ValueOf(state.speedMode)) return;
    state.speedMode = WithSetFlag(static_cast<uint32_t>(selected));
    host_.SetItemText(IDC_SPEED_TEXT, "-");
    ShowFullSpeedBox();
    host_.SendCommand(ctrl::CMD_SPEED_MODE, static_cast<int>(ValueOf(state.speedMode)), 1);
    host_.SaveSettings();
    host_.NotifyAgingTool(AgingNotice(ctrl::CMD_SPEED_MODE, ValueOf(state.speedMode)));
}

void SpeedControls::OnSpeedModeReport(int mode) {
    if (!IsSpeedMode(mode)) return;
    const HardwareState& state = host_.State();
    if (static_cast<uint32_t>(mode) == ValueOf(state.speedMode)) {
        host_.ShowOsd(true, OsdSpeedMode);
        host_.SendCommand(ctrl::CMD_SPEED_MODE, static_cast<int>(ValueOf(state.speedMode)), 1);
        return;
    }
    host_.SelectListEntry(IDC_SPEED_MODE, mode);
    ApplySpeedMode();
    host_.SaveSettings();
    host_.ShowOsd(true, OsdSpeedMode);
}

void SpeedControls::ToggleFullSpeed() {
    // The box is hidden outside "Auto"; a click forged meanwhile is ignored.
    if (ValueOf(host_.State().speedMode) != 0) return;
    SetFullSpeed(!host_.IsItemChecked(IDC_FULL_SPEED));
}

void SpeedControls::SetFullSpeed(bool on) {
    HardwareState& state = host_.State();
    state.fullSpeed = WithSetFlag(on ? kFullSpeedOn : kFullSpeedOff);
    host_.CheckItem(IDC_FULL_SPEED, on);
    host_.SendCommand(ctrl::CMD_FULL_SPEED, static_cast<int>(ValueOf(state.fullSpeed)), 1);
    host_.SaveSettings();
    host_.NotifyAgingTool(AgingNotice(ctrl::CMD_FULL_SPEED, ValueOf(state.fullSpeed)));
}

void SpeedControls::OnSpeedModeRequest(int value) {
    if (!IsSpeedMode(value)) return;
    host_.SelectListEntry(IDC_SPEED_MODE, value);
    ApplySpeedMode();
}

void SpeedControls::OnFullSpeedRequest(int value, bool fromAgingTool) {
    if (fromAgingTool) {
        HardwareState& state = host_.State();
        if (value == 0) {
            state.fullSpeed = WithSetFlag(kFullSpeedOff);
            host_.CheckItem(IDC_FULL_SPEED, false);
            host_.SendCommand(ctrl::CMD_FULL_SPEED, 0, 1);
        } else if (value == 4 || value == 6) {
            state.fullSpeed = WithSetFlag(kFullSpeedOn);
            host_.CheckItem(IDC_FULL_SPEED, true);
            host_.SendCommand(ctrl::CMD_FULL_SPEED, value, 1);
        }
    }
    host_.SaveSettings();
}

ThrottleOutcome SpeedControls::EnsureAdaptiveThrottle(PowerSchemes& schemes) {
    const ThrottleOutcome outcome = AdjustProcessorThrottle(schemes);
    host_.SetItemText(IDC_THROTTLE_STATUS, ThrottleStatusText(outcome));
    return outcome;
}

}  // namespace panel
