#include "panel/controls/PanelControls.h"

namespace panel {

PanelControls::PanelControls(MainWindow& window, ctrl::ControllerProtocol& protocol,
                             const ControlsPlatform& platform)
    : window_(window),
      protocol_(protocol),
      settings_(platform.files),
      display_(*this, platform.display),
      radios_(*this, platform.adapters),
      mixer_(*this, platform.mixer) {}

void PanelControls::LoadModel() {
    LoadSettings();
    LoadUserPrograms();
    // No kind shown: with no window attached yet this only records OsdNone.
    osd_.ShowOsd(false, OsdNone);
}

void PanelControls::InitControls() {
    brightness_.InitBrightnessSlider();
    radios_.InitRadios();
    display_.InitOrientation();
    speed_.InitSpeedControls();
}

void PanelControls::LoadUserPrograms() {
    suite::LoadUserProgramFile(suite::kUserProgramFileName, userPrograms_);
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

void PanelControls::SaveSettings() { ReportSaveError(settings_.Save(state_)); }

void PanelControls::SaveSettingsToDisk() { ReportSaveError(settings_.Save(state_, true)); }

void PanelControls::LoadSettings() { ReportSaveError(settings_.Load(state_)); }

void PanelControls::ReportSaveError(SaveError error) {
    if (const char* text = SaveErrorText(error)) window_.ShowError(text);
}

void PanelControls::SendCommand(uint8_t command, int value, int digits) {
    protocol_.SendCommand(command, value, digits);
}

void PanelControls::PushControllerState(bool full) { protocol_.PushControllerState(full); }

}  // namespace panel
