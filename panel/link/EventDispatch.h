// Where each controller message goes: the eight message kinds and the hot-key
// table of "@SK(" key codes. The panel implements PanelActions; the routing
// itself has no state.
#pragma once

namespace ctrl {

class PanelActions {
public:
    virtual ~PanelActions() = default;

    // Reports of hardware state changed on the controller side.
    virtual void OnBrightnessReport(int level) = 0;   // "@LB("
    virtual void OnWanReport(int state) = 0;          // "@PE("
    virtual void OnSpeedModeReport(int mode) = 0;     // "@SM("
    virtual void OnBluetoothReport(int state) = 0;    // "@BT("
    virtual void OnCameraReport(int state) = 0;       // "@CM("

    // Hot-key actions.
    virtual void ToggleLanPower() = 0;        // "!" wireless LAN on/off
    virtual void TurnDisplayOff() = 0;        // "%"
    virtual void ShowMuteState() = 0;         // "(" mute key
    virtual void ShowVolumeLevel() = 0;       // ")" and "*" volume keys
    virtual void ShowResolutionPicker() = 0;  // "1"
    virtual void ToggleLanPowerMode() = 0;    // "6"
    virtual void TogglePanel() = 0;           // "B" show/hide the main dialog

    // Starts a file through the shell (no owner, default verb, no
    // parameters, no directory, shown normally); the result is ignored.
    virtual void StartProgram(const char* file) = 0;
    // Posts WM_QUIT to the top-level window titled `title` when there is
    // one, otherwise starts `file`.
    virtual void ToggleCompanion(const char* title, const char* file) = 0;
    // Starts the user program of slot 0..4 (Fn+Z .. Fn+B) when it is set.
    virtual void RunUserProgram(int slot) = 0;
};

// Routes one message (kind 0..7); kinds outside 0..7 are ignored.
void DispatchControllerEvent(int kind, int value, PanelActions& actions);
// The hot-key table; codes not in it are ignored.
void OnControllerKey(int code, PanelActions& actions);

}  // namespace ctrl
