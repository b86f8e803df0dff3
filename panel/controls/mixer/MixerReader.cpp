/*
 * Keeps the volume and mute values in HardwareState in step with the mixer and has the volume
 * display shown when they matter. InitMixer opens the device and looks up the two controls; later
 * reads go through the ids and ranges kept in volume_ and mute_. Key presses and change notices
 * both end in RefreshMixerState, which writes the state before ShowOsd draws from it.
 */
#include "panel/controls/mixer/MixerReader.h"
#include "panel/res/resource.h"

#include <cstdio>

namespace panel {

uint32_t VolumePercent(uint32_t value, uint32_t minimum, uint32_t maximum) {
    // These two tests also protect the division: with minimum equal to maximum, one of them
    // returns first. For a range of 0 to 65535, 32768 gives 3276800 / 65535 = 50.
    if (value <= minimum) return 0;
    if (value >= maximum) return 100;
    // 64-bit so that wide ranges do not overflow.
    return static_cast<uint32_t>(static_cast<uint64_t>(value - minimum) * 100u /
                                 (maximum - minimum));
}

bool MixerReader::OpenMixer() {
    deviceCount_ = mixer_.DeviceCount();
    mixer_.Close();
    volume_ = MixerControlInfo{};
    mute_ = MixerControlInfo{};
    // No device counts as success, so InitMixer shows "0" instead of "x"; the lookups then fail
    // for lack of a handle and both values stay 0.
    if (deviceCount_ == 0) return true;
    return mixer_.Open() && mixer_.ReadCapabilities();
}

bool MixerReader::FindControl(SpeakerControl type, MixerControlInfo& info) {
    if (!mixer_.HasHandle()) return false;
    // Filled as a local copy so that a failed lookup leaves the caller's info untouched.
    MixerControlInfo found;
    if (!mixer_.FindSpeakerControl(type, found)) return false;
    found.found = true;
    info = found;
    return true;
}

bool MixerReader::ReadValue(const MixerControlInfo& info, uint32_t& value) {
    if (!info.found || !mixer_.HasHandle()) return false;
    return mixer_.ReadControlValue(info.id, value);
}

void MixerReader::InitMixer() {
    HardwareState& state = host_.State();
    state.volumePercent = 0;
    state.muted = 0;
    host_.SetItemText(IDC_MIXER_STATUS, "?");
    if (!OpenMixer()) {
        host_.SetItemText(IDC_MIXER_STATUS, "x");
        return;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%u", deviceCount_);
    host_.SetItemText(IDC_MIXER_STATUS, count);
    if (FindControl(SpeakerControl::Volume, volume_)) RefreshMixerState(true, false);
    if (FindControl(SpeakerControl::Mute, mute_)) RefreshMixerState(false, true);
}

void MixerReader::RefreshMixerState(bool volume, bool mute) {
    HardwareState& state = host_.State();
    uint32_t value = 0;
    if (volume && ReadValue(volume_, value))
        state.volumePercent = VolumePercent(value, volume_.minimum, volume_.maximum);
    if (mute && ReadValue(mute_, value)) state.muted = value != 0 ? 1 : 0;
}

void MixerReader::OnMixerControlChange(uintptr_t mixerHandle, uint32_t controlId) {
    // Handle() is 0 when nothing is open, so the HasHandle test keeps a notice carrying 0 from
    // matching.
    if (!mixer_.HasHandle() || mixerHandle != mixer_.Handle()) return;
    if (volume_.found && controlId == volume_.id) {
        RefreshMixerState(true, false);
        // Shown again only if already up: a change made elsewhere refreshes the display and
        // restarts its hide timer, but does not bring it up.
        if (host_.VisibleOsd() == OsdVolume) host_.ShowOsd(true, OsdVolume);
    }
    if (mute_.found && controlId == mute_.id) {
        RefreshMixerState(false, true);
        if (host_.VisibleOsd() == OsdVolume) host_.ShowOsd(true, OsdVolume);
    }
}

void MixerReader::CloseMixer() { mixer_.Close(); }

void MixerReader::ShowMuteState() {
    RefreshMixerState(false, true);
    host_.ShowOsd(true, OsdVolume);
}

void MixerReader::ShowVolumeLevel() {
    RefreshMixerState(true, false);
    host_.ShowOsd(true, OsdVolume);
}

}  // namespace panel
