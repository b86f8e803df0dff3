#include "panel/controls/PanelControls.h"

#include "panel/res/PanelTimers.h"
#include "panel/res/resource.h"

namespace panel {

PanelControls::PanelControls(MainWindow& window, ctrl::ControllerProtocol& protocol,
                             const ControlsPlatform& platform)
    : window_(window),
      protocol_(protocol),
      files_(platform.files),
      settings_(platform.files),
      display_(*this, platform.display),
      radios_(*this, platform.adapters),
      mixer_(*this, platform.mixer) {}

void PanelControls::LoadModel() {
    const StoreResult loaded = settings_.Load(state_, OpenWait::AtStartUp);
    if (loaded.error != SaveError::None) ReportSaveError(loaded.error);
    KeepRetryTimer();
    LoadUserPrograms();
    // No kind shown: with no window attached yet this only records OsdNone.
    osd_.ShowOsd(false, OsdNone);
}

void PanelControls::InitControls() {
    brightness_.InitBrightnessSlider();
    radios_.InitRadios();
    display_.InitOrientation();
    speed_.InitSpeedControls();
    controlsShown_ = true;
}

void PanelControls::ShowStoredState() {
    brightness_.InitBrightnessSlider();
    speed_.InitSpeedControls();
    window_.SelectListEntry(IDC_LAN_POWER_MODE, static_cast<int>(ValueOf(state_.lanPowerMode)));
    radios_.Lan().ShowLanState();
    radios_.Wan().ShowWanState();
    radios_.Bluetooth().ShowBluetoothState();
    radios_.Camera().ShowCameraState();
}

void PanelControls::LoadUserPrograms() {
    userProgramsRead_ = suite::LoadUserProgramFile(files_, suite::kUserProgramFileName, userPrograms_);
}

bool PanelControls::SwitchCompanion(const char* title, const char* file) {
    if (window_.WindowExists(title)) {
        window_.PostToWindow(title, kMessageQuit);
        return false;
    }
    window_.StartProgram(file, nullptr, kShowNormal);
    return true;
}

void PanelControls::RunUserProgram(int slot) {
    if (slot < 0 || slot >= suite::kUserProgramSlots) return;
    // The file may have become readable (or been made) since.
    if (!userProgramsRead_) LoadUserPrograms();
    const std::string& file = userPrograms_.slots[static_cast<size_t>(slot)].filename;
    if (!file.empty()) window_.StartUserProgram(file.c_str());
}

void PanelControls::OnControllerEvent(int kind, int value) {
    ctrl::DispatchControllerEvent(kind, value, *this);
}

ctrl::HardwareSnapshot PanelControls::PushState() const {
    ctrl::HardwareSnapshot s;
    s.orientation = static_cast<int>(ValueOf(state_.screenOrientation));
    s.brightness = static_cast<int>(ValueOf(state_.brightnessLevel));
    s.wan = static_cast<int>(ValueOf(state_.wanPower));
    s.speed = static_cast<int>(ValueOf(state_.speedMode));
    s.bluetooth = static_cast<int>(ValueOf(state_.bluetoothPower));
    s.camera = static_cast<int>(ValueOf(state_.cameraPower));
    s.fullSpeed = static_cast<int>(ValueOf(state_.fullSpeed));
    return s;
}

// Every save puts the file on the disk itself, which the suspend needs.
void PanelControls::SaveSettings() { AfterSave(settings_.Save(state_)); }

void PanelControls::CatchUpSettings() { AfterSave(settings_.CatchUp(state_)); }

void PanelControls::KeepRetryTimer() {
    const bool waiting = settings_.state() == FileState::Waiting;
    if (waiting && !window_.TimerRunning(kTimerSettingsRetry))
        window_.StartTimer(kTimerSettingsRetry, suite::kCatchUpRetryMs);
    else if (!waiting && window_.TimerRunning(kTimerSettingsRetry))
        window_.StopTimer(kTimerSettingsRetry);
}

// After a resume; the resume pushes the state itself.
void PanelControls::LoadSettings() {
    // The last save did not reach the file (held by a backup program at the
    // suspend, a full disk): it holds older settings than the state, which
    // is what the user chose. The state stays, the resume pushes it, and it
    // is saved again now.
    if (settings_.state() == FileState::Behind) {
        SaveSettings();
        return;
    }
    // A file still waited for keeps the state held; one read at last gives
    // the user's settings merged with this run's changes, saved.
    const StoreResult loaded = settings_.Load(state_);
    KeepRetryTimer();
    if (loaded.caughtUp) {
        settingsErrors_.Clear();
        if (controlsShown_) ShowStoredState();
    }
    // A load that wrote nothing is no successful write: it does not let a
    // failure already shown show again.
    if (loaded.error != SaveError::None) ReportSaveError(loaded.error);
}

// The user's settings, unreadable since start-up, merged with this run's
// changes, as after a resume: the controls show them and the controller
// gets them (now, and in full once the push timer runs).
void PanelControls::AfterSave(const StoreResult& saved) {
    KeepRetryTimer();
    if (!saved.caughtUp) {
        ReportSaveError(saved.error);
        return;
    }
    settingsErrors_.Clear();
    if (saved.error != SaveError::None) ReportSaveError(saved.error);
    if (controlsShown_) ShowStoredState();
    if (!protocol_.synchronised()) return;  // synchronisation pushes the state
    power_.PushStoredState(kStatePushDelayMs);
}

void PanelControls::ReportSaveError(SaveError error) {
    const std::string text = settingsErrors_.Take(error);
    if (!text.empty()) window_.ShowError(text.c_str());
}

void PanelControls::SendCommand(uint8_t command, int value, int digits) {
    protocol_.SendCommand(command, value, digits);
}

void PanelControls::PushControllerState(bool full) { protocol_.PushControllerState(full); }

}  // namespace panel
