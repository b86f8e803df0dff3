#include "panel/controls/radios/LanSwitch.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace panel {

namespace {
constexpr const char* kPowerModeNames[] = {"Power Save", "Normal"};
constexpr uint32_t kPowerModeNormal = 1;

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void LanSwitch::InitLan() {
    host_.StopTimer(kLinkPollTimerId);
    pollCount_ = 0;
    host_.ResetList(kPowerModeListId);
    for (const char* name : kPowerModeNames) host_.AddListEntry(kPowerModeListId, name);
    host_.SelectListEntry(kPowerModeListId, static_cast<int>(ValueOf(host_.State().lanPowerMode)));
    ShowLanState();
}

void LanSwitch::ShowLanState() {
    const bool on = LanOn();
    host_.CheckItem(kOnBoxId, on);
    host_.CheckItem(kOffBoxId, !on);
    host_.EnableItem(kPowerModeListId, on);
    host_.EnableItem(kBluetoothOnBoxId, on);
    host_.EnableItem(kBluetoothOffBoxId, on);
}

void LanSwitch::ApplyLanPower() {
    const bool on = LanOn();
    host_.StartProgram(kDevconFile, on ? kDevconEnable : kDevconDisable, kShowHidden);
    host_.SetItemText(kDevconTextId, on ? "O" : "X");
    host_.SetItemText(kLinkPollTextId, "-");
    pollCount_ = 0;
    ArmLanPoll(kLinkPollPeriodMs);
    host_.SetItemText(kAdapterEventTextId, "L*");
}

void LanSwitch::ArmLanPoll(unsigned periodMs) {
    if (host_.TimerRunning(kLinkPollTimerId)) host_.StopTimer(kLinkPollTimerId);
    if (LanOn()) host_.StartTimer(kLinkPollTimerId, periodMs);
}

void LanSwitch::PollLanLink() {
    // The timer step has stopped timer 116 already; a direct call (a new
    // power mode) stops a pending poll so that the batch file runs once.
    if (host_.TimerRunning(kLinkPollTimerId)) host_.StopTimer(kLinkPollTimerId);
    if (!LanOn()) return;
    if (LanAdapterHasAddress()) {
        const bool normal = ValueOf(host_.State().lanPowerMode) == kPowerModeNormal;
        host_.StartProgram(normal ? kNormalBatch : kPowerSaveBatch, nullptr, kShowHidden);
        host_.SetItemText(kLinkPollTextId, normal ? "N" : "P");
        return;
    }
    if (pollCount_ >= kLinkPollLimit) {
        host_.SetItemText(kLinkPollTextId, "T");
        return;
    }
    ++pollCount_;
    ArmLanPoll(kLinkPollPeriodMs);
    char digit[4];
    std::snprintf(digit, sizeof digit, "%d", pollCount_ % 10);
    host_.SetItemText(kLinkPollTextId, digit);
}

bool LanSwitch::LanAdapterHasAddress() {
    std::vector<AdapterAddress> adapters;
    if (!adapters_.ReadAdapters(adapters)) return false;
    return WirelessAdapterHasAddress(adapters);
}

void LanSwitch::ApplyLanPowerMode() {
    HardwareState& state = host_.State();
    const int selected = host_.ListSelection(kPowerModeListId);
    if (selected < 0 || selected > 1) return;
    if (static_cast<uint32_t>(selected) == ValueOf(state.lanPowerMode)) return;
    state.lanPowerMode = WithSetFlag(static_cast<uint32_t>(selected));
    pollCount_ = 0;
    PollLanLink();
    host_.SaveSettings();
}

void LanSwitch::OnLanClicked(bool on) {
    if (host_.IsItemChecked(on ? kOnBoxId : kOffBoxId)) return;
    host_.State().lanPower = WithSetFlag(on ? 1 : 0);
    ShowLanState();
    ApplyLanPower();
    host_.SaveSettings();
}

void LanSwitch::ToggleLanPower() {
    host_.State().lanPower = WithSetFlag(LanOn() ? 0 : 1);
    ShowLanState();
    ApplyLanPower();
    host_.SaveSettings();
    host_.ShowOsd(true, OsdLan);
}

void LanSwitch::SwitchLanOn() {
    host_.State().lanPower = WithSetFlag(1);
    ShowLanState();
    ApplyLanPower();
}

void LanSwitch::ToggleLanPowerMode() {
    if (!LanOn()) SwitchLanOn();
    const bool normal = ValueOf(host_.State().lanPowerMode) == kPowerModeNormal;
    host_.SelectListEntry(kPowerModeListId, normal ? 0 : 1);
    ApplyLanPowerMode();
    host_.ShowOsd(true, OsdLanPowerMode);
}

void LanSwitch::OnAdapterInterfaceEvent(DeviceInterfaceEvent event,
                                        const std::string& interfaceName) {
    if (UpperCase(interfaceName).find(kAdapterInterfaceTag) == std::string::npos) return;
    const bool on = LanOn();
    if (event == DeviceInterfaceEvent::Arrival) {
        // An adapter that appears while the LAN is meant to be off is
        // disabled again.
        if (!on) ApplyLanPower();
        host_.SetItemText(kAdapterEventTextId, on ? "LA" : "la");
    } else {
        if (on) ApplyLanPower();
        host_.SetItemText(kAdapterEventTextId, on ? "lr" : "LR");
    }
}

}  // namespace panel
