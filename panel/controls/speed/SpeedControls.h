// The "Speed" group of the panel: the speed-mode list ("Auto", "Power
// Saving"), the "Full Speed" check box (shown only in "Auto"), and the
// start-up check of the processor power policy with its status text.
#pragma once
#include <cstdint>

#include "panel/controls/ControlsHost.h"
#include "panel/controls/speed/PowerSchemePolicy.h"

namespace panel {

// The aging tool's notice: command in bits 16..23, value in bits 8..15 and
// 1 in bits 0..7.
constexpr uint32_t AgingNotice(uint8_t command, uint32_t value) {
    return (static_cast<uint32_t>(command) << 16) | ((value & 0xFFu) << 8) | 1u;
}

class SpeedControls {
public:
    static constexpr uint32_t kFullSpeedOn = 4;
    static constexpr uint32_t kFullSpeedOff = 0;

    explicit SpeedControls(ControlsHost& host) : host_(host) {}

    // Fills the speed-mode list, selects `speedMode`, checks "Full Speed" exactly when
    // `fullSpeed` is 4, shows it only in "Auto"; speed text = "-". Sends nothing.
    void InitSpeedControls();
    // The list's selection becomes `speedMode` when it differs: the
    // command, the settings file and the aging-tool notice follow.
    void ApplySpeedMode();
    // The controller's speed mode. 0 and 1 only: the current mode is echoed
    // back, a new one is selected and applied; the display shows it.
    void OnSpeedModeReport(int mode);
    // Flips "Full Speed" between 0 (unchecked) and 4 (checked), sends it,
    // saves, notifies the aging tool. Nothing outside "Auto" (the box is
    // hidden).
    void ToggleFullSpeed();
    // "Full Speed" to 4 (on) or 0, as its click does.
    void SetFullSpeed(bool on);
    // Another program asks for speed mode `value`: values other than 0 and
    // 1 select nothing and change nothing.
    void OnSpeedModeRequest(int value);
    // Another program asks for "Full Speed" `value`; acted on only when the
    // sender is the aging tool's window (0 clears, 4 and 6 set 4 and pass
    // the value on). The settings are saved whoever the sender was.
    void OnFullSpeedRequest(int value, bool fromAgingTool);
    // Makes sure power scheme 1 throttles adaptively; the throttle status tells the
    // outcome ("RO", "XO", "RE", "?E"). Runs once per start.
    ThrottleOutcome EnsureAdaptiveThrottle(PowerSchemes& schemes);

private:
    void ShowFullSpeedBox();

    ControlsHost& host_;
};

}  // namespace panel
