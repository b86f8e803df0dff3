// The panel's hardware controls as one object: the hardware state and its
// settings file, the user-program table, and every control. It takes the
// controller's events from the protocol, answers the protocol's state push,
// and reaches the panel's window only through MainWindow. Portable: the
// platform's display, adapter and mixer calls come in through their seams.
#pragma once
#include <cstdint>

#include "common/RecordFile.h"
#include "common/SaveErrorReport.h"
#include "common/UserProgramTable.h"
#include "panel/controls/ControlsHost.h"
#include "panel/controls/PanelCommands.h"
#include "panel/controls/brightness/BrightnessControl.h"
#include "panel/controls/display/DisplayModes.h"
#include "panel/controls/mixer/MixerReader.h"
#include "panel/controls/osd/OsdController.h"
#include "panel/controls/radios/RadioSwitches.h"
#include "panel/controls/speed/PowerEvents.h"
#include "panel/controls/speed/SpeedControls.h"
#include "panel/link/ControllerProtocol.h"
#include "panel/link/EventDispatch.h"
#include "panel/model/SettingsFile.h"

namespace panel {

// The panel's window with the window-level actions of the hot keys and the
// user's error box.
class MainWindow : public PanelWindow {
public:
    // Shows the hidden panel, hides the shown one.
    virtual void TogglePanel() = 0;
    virtual void TurnDisplayOff() = 0;
    // A message box over the panel, titled "TavWin".
    virtual void ShowError(const char* text) = 0;
};

// The platform behind the controls.
struct ControlsPlatform {
    suite::FileSystem& files;
    DisplaySystem& display;
    AdapterSource& adapters;
    MixerDevice& mixer;
};

class PanelControls : public ControlsHost, public ctrl::ProtocolSink, private ctrl::PanelActions {
public:
    PanelControls(MainWindow& window, ctrl::ControllerProtocol& protocol,
                  const ControlsPlatform& platform);
    PanelControls(const PanelControls&) = delete;
    PanelControls& operator=(const PanelControls&) = delete;

    // Start-up, in this order around the window's own steps: the settings
    // and the user programs; then the controls (the display window attached
    // and the tray icon added in between); the mixer last.
    void LoadModel();
    void InitControls();
    void InitMixer() { mixer_.InitMixer(); }
    // "TavFn.dat" again. A read that fails (no file, or one that cannot be
    // opened now) is tried again by the next user program key.
    void LoadUserPrograms();
    // While "TavWin.dat" waits to be read: tries it again (a periodic timer
    // runs until it could be read).
    void CatchUpSettings();

    // Posts WM_QUIT to the companion's window when it runs, otherwise starts
    // it. True when it was started.
    bool SwitchCompanion(const char* title, const char* file);

    BrightnessControl& Brightness() { return brightness_; }
    OsdController& Osd() { return osd_; }
    DisplayModes& Display() { return display_; }
    SpeedControls& Speed() { return speed_; }
    PowerEvents& Power() { return power_; }
    const PowerEvents& Power() const { return power_; }
    RadioSwitches& Radios() { return radios_; }
    MixerReader& Mixer() { return mixer_; }
    PanelCommands& Commands() { return commands_; }
    const HardwareState& state() const { return state_; }

    // ctrl::ProtocolSink
    void OnControllerEvent(int kind, int value) override;
    ctrl::HardwareSnapshot PushState() const override;
    void ApplyCameraPower() override { radios_.Camera().ApplyCameraPower(); }
    void PowerCycleCamera() override { radios_.Camera().PowerCycleCamera(); }
    void ApplyLanPower() override { radios_.Lan().ApplyLanPower(); }
    void NotifyAgingTool(uint32_t code) override { window_.NotifyAgingTool(code); }

    // ControlsHost: the model and the link.
    HardwareState& State() override { return state_; }
    void SaveSettings() override;
    void LoadSettings() override;
    void SendCommand(uint8_t command, int value, int digits) override;
    void PushControllerState(bool full) override;
    void HoldControllerEvents() override { protocol_.HoldReceived(); }
    void ReleaseControllerEvents(bool drop) override { protocol_.ReleaseReceived(drop); }
    void ShowOsd(bool show, OsdKind kind) override { osd_.ShowOsd(show, kind); }
    OsdKind VisibleOsd() const override { return osd_.VisibleOsd(); }

    // ControlsHost: the window.
    void SetItemText(int id, const std::string& text) override { window_.SetItemText(id, text); }
    void CheckItem(int id, bool checked) override { window_.CheckItem(id, checked); }
    bool IsItemChecked(int id) const override { return window_.IsItemChecked(id); }
    void EnableItem(int id, bool enabled) override { window_.EnableItem(id, enabled); }
    void ShowItem(int id, bool shown) override { window_.ShowItem(id, shown); }
    int ListSelection(int id) const override { return window_.ListSelection(id); }
    void SelectListEntry(int id, int index) override { window_.SelectListEntry(id, index); }
    void ResetList(int id) override { window_.ResetList(id); }
    void AddListEntry(int id, const std::string& text) override { window_.AddListEntry(id, text); }
    void SetSliderRange(int id, int minimum, int maximum) override {
        window_.SetSliderRange(id, minimum, maximum);
    }
    void SetSliderTick(int id, int position) override { window_.SetSliderTick(id, position); }
    int SliderPosition(int id) const override { return window_.SliderPosition(id); }
    void SetSliderPosition(int id, int position) override { window_.SetSliderPosition(id, position); }
    void StartTimer(int id, unsigned periodMs) override { window_.StartTimer(id, periodMs); }
    void StopTimer(int id) override { window_.StopTimer(id); }
    bool TimerRunning(int id) const override { return window_.TimerRunning(id); }
    bool WindowExists(const char* title) const override { return window_.WindowExists(title); }
    void PostToWindow(const char* title, unsigned message) override {
        window_.PostToWindow(title, message);
    }
    void StartProgram(const char* file, const char* parameters, int showCommand) override {
        window_.StartProgram(file, parameters, showCommand);
    }
    void StartUserProgram(const char* file) override { window_.StartUserProgram(file); }

private:
    // ctrl::PanelActions: where the controller's reports and hot keys go.
    void OnBrightnessReport(int level) override { brightness_.OnBrightnessReport(level); }
    void OnWanReport(int state) override { radios_.Wan().OnWanReport(state); }
    void OnSpeedModeReport(int mode) override { speed_.OnSpeedModeReport(mode); }
    void OnBluetoothReport(int state) override { radios_.Bluetooth().OnBluetoothReport(state); }
    void OnCameraReport(int state) override { radios_.Camera().OnCameraReport(state); }
    void ToggleLanPower() override { radios_.Lan().ToggleLanPower(); }
    void TurnDisplayOff() override { window_.TurnDisplayOff(); }
    void ShowMuteState() override { mixer_.ShowMuteState(); }
    void ShowVolumeLevel() override { mixer_.ShowVolumeLevel(); }
    // Shows the mode in use, or steps to the next while it is shown.
    void ShowResolutionPicker() override { osd_.ShowOsd(true, OsdResolution); }
    void ToggleLanPowerMode() override { radios_.Lan().ToggleLanPowerMode(); }
    void TogglePanel() override { window_.TogglePanel(); }
    void StartProgram(const char* file) override { window_.StartProgram(file, nullptr, kShowNormal); }
    void ToggleCompanion(const char* title, const char* file) override { SwitchCompanion(title, file); }
    void RunUserProgram(int slot) override;

    // The outcome of a save: its error shown once per run of failures, or,
    // when it read the file it had waited for, the file's state shown and
    // pushed to the controller.
    void AfterSave(const StoreResult& saved);
    void ReportSaveError(SaveError error);
    // Runs the retry timer exactly while the settings file waits to be read.
    void KeepRetryTimer();
    // The controls that show stored values, from the state.
    void ShowStoredState();

    MainWindow& window_;
    ctrl::ControllerProtocol& protocol_;
    suite::FileSystem& files_;
    HardwareState state_;
    SettingsFile settings_;
    suite::SaveErrorNotice settingsErrors_{settings_.name()};
    bool controlsShown_ = false;  // InitControls has filled the controls
    suite::UserProgramTable userPrograms_;
    bool userProgramsRead_ = false;
    DisplayModes display_;
    BrightnessControl brightness_{*this};
    OsdController osd_{*this, display_};
    SpeedControls speed_{*this};
    PowerEvents power_{*this};
    RadioSwitches radios_;
    MixerReader mixer_;
    PanelCommands commands_{*this, radios_.Wan(), speed_};
};

}  // namespace panel
