/*
 * Drives the wireless adapter from the stored LAN state. A change of power runs devcon through
 * ApplyLanPower and starts the link poll; PollLanLink then re-arms its own timer until the adapter
 * has an address, the LAN goes off or the limit is reached. Callers store `lanPower` before
 * ShowLanState and ApplyLanPower, as both read it. Click, hot key, Bluetooth request and adapter
 * event all end in ApplyLanPower, so the status texts and the poll counter restart the same way.
 */
#include "panel/controls/radios/LanSwitch.h"
#include "panel/res/resource.h"
#include "panel/res/PanelTimers.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace panel {

namespace {
// The position in the list is the stored `lanPowerMode`: 0 is "Power Save", 1 is "Normal".
constexpr const char* kPowerModeNames[] = {"Power Save", "Normal"};
constexpr uint32_t kPowerModeNormal = 1;

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void LanSwitch::InitLan() {
    host_.StopTimer(kTimerLanPoll);
    pollCount_ = 0;
    host_.ResetList(IDC_LAN_POWER_MODE);
    for (const char* name : kPowerModeNames) host_.AddListEntry(IDC_LAN_POWER_MODE, name);
    host_.SelectListEntry(IDC_LAN_POWER_MODE, static_cast<int>(ValueOf(host_.State().lanPowerMode)));
    ShowLanState();
}

void LanSwitch::ShowLanState() {
    const bool on = LanOn();
    host_.CheckItem(IDC_LAN_ON, on);
    host_.CheckItem(IDC_LAN_OFF, !on);
    host_.EnableItem(IDC_LAN_POWER_MODE, on);
    host_.EnableItem(IDC_BT_ON, on);
    host_.EnableItem(IDC_BT_OFF, on);
}

void LanSwitch::ApplyLanPower() {
    const bool on = LanOn();
    host_.StartProgram(kDevconFile, on ? kDevconEnable : kDevconDisable, kShowHidden);
    host_.SetItemText(IDC_LAN_DEVCON_STATUS, on ? "O" : "X");
    host_.SetItemText(IDC_LAN_LINK_STATUS, "-");
    pollCount_ = 0;
    // With the LAN off this only stops the timer, so the link text stays at "-".
    ArmLanPoll(kLanPollPeriodMs);
    host_.SetItemText(IDC_LAN_ADAPTER_EVENT, "L*");
}

void LanSwitch::ArmLanPoll(unsigned periodMs) {
    // Stopping first makes a running poll start over with the full new period.
    if (host_.TimerRunning(kTimerLanPoll)) host_.StopTimer(kTimerLanPoll);
    if (LanOn()) host_.StartTimer(kTimerLanPoll, periodMs);
}

void LanSwitch::PollLanLink() {
    // The timer step has stopped the poll timer already; a direct call (a new
    // power mode) stops a pending poll so that the batch file runs once.
    if (host_.TimerRunning(kTimerLanPoll)) host_.StopTimer(kTimerLanPoll);
    if (!LanOn()) return;
    // Success does not re-arm the timer, so the batch file is not run again until a new power mode
    // or another ApplyLanPower starts a new look.
    if (LanAdapterHasAddress()) {
        const bool normal = ValueOf(host_.State().lanPowerMode) == kPowerModeNormal;
        host_.StartProgram(normal ? kNormalBatch : kPowerSaveBatch, nullptr, kShowHidden);
        host_.SetItemText(IDC_LAN_LINK_STATUS, normal ? "N" : "P");
        return;
    }
    if (pollCount_ >= kLinkPollLimit) {
        host_.SetItemText(IDC_LAN_LINK_STATUS, "T");
        return;
    }
    ++pollCount_;
    ArmLanPoll(kLanPollPeriodMs);
    char digit[4];
    // Only the last digit of the count is shown as a sign of progress: the 13th failed look shows
    // "3", the 20th "0".
    std::snprintf(digit, sizeof digit, "%d", pollCount_ % 10);
    host_.SetItemText(IDC_LAN_LINK_STATUS, digit);
}

bool LanSwitch::LanAdapterHasAddress() {
    std::vector<AdapterAddress> adapters;
    // A list that cannot be read counts as no address, so the poll simply goes on.
    if (!adapters_.ReadAdapters(adapters)) return false;
    return WirelessAdapterHasAddress(adapters);
}

void LanSwitch::ApplyLanPowerMode() {
    // The list is greyed while the LAN is off; a choice forged meanwhile is
    // ignored like one on the greyed list.
    if (!LanOn()) return;
    HardwareState& state = host_.State();
    const int selected = host_.ListSelection(IDC_LAN_POWER_MODE);
    if (selected < 0 || selected > 1) return;
    // Choosing the current mode again ends here, without a new look at the adapter or a save.
    if (static_cast<uint32_t>(selected) == ValueOf(state.lanPowerMode)) return;
    state.lanPowerMode = WithSetFlag(static_cast<uint32_t>(selected));
    // The new mode gets the full number of polls, even if the earlier ones had run out.
    pollCount_ = 0;
    PollLanLink();
    host_.SaveSettings();
}

void LanSwitch::OnLanClicked(bool on) {
    if (host_.IsItemChecked(on ? IDC_LAN_ON : IDC_LAN_OFF)) return;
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

// Saving is left to the caller: OnBluetoothReport does it itself, ToggleLanPowerMode through
// ApplyLanPowerMode.
void LanSwitch::SwitchLanOn() {
    host_.State().lanPower = WithSetFlag(1);
    ShowLanState();
    ApplyLanPower();
}

void LanSwitch::ToggleLanPowerMode() {
    // This has to come first, because ApplyLanPowerMode ignores the list while the LAN is off.
    if (!LanOn()) SwitchLanOn();
    const bool normal = ValueOf(host_.State().lanPowerMode) == kPowerModeNormal;
    // Only the selection is changed here; ApplyLanPowerMode reads it back, sees that it differs
    // from the stored mode and stores it. Storing the mode here would make that comparison find no
    // change.
    host_.SelectListEntry(IDC_LAN_POWER_MODE, normal ? 0 : 1);
    ApplyLanPowerMode();
    host_.ShowOsd(true, OsdLanPowerMode);
}

void LanSwitch::OnAdapterInterfaceEvent(DeviceInterfaceEvent event,
                                        const std::string& interfaceName) {
    // The tag is in capitals, so the name is raised to capitals to match in either case.
    if (UpperCase(interfaceName).find(kAdapterInterfaceTag) == std::string::npos) return;
    const bool on = LanOn();
    if (event == DeviceInterfaceEvent::Arrival) {
        // An adapter that appears while the LAN is meant to be off is
        // disabled again.
        if (!on) ApplyLanPower();
        // Written after ApplyLanPower, which sets the same text to "L*". Capitals mean the event
        // agrees with `lanPower`, small letters that it contradicts it.
        host_.SetItemText(IDC_LAN_ADAPTER_EVENT, on ? "LA" : "la");
    } else {
        // The adapter went away although the LAN is meant to be on, so devcon enables it again and
        // the poll restarts.
        if (on) ApplyLanPower();
        host_.SetItemText(IDC_LAN_ADAPTER_EVENT, on ? "lr" : "LR");
    }
}

}  // namespace panel
