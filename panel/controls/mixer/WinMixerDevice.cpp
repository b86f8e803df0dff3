/*
 * Wraps one winmm mixer handle, which this class owns from a successful Open until Close. Lookups
 * and reads need that handle and return false without it. FindSpeakerControl supplies the control
 * id that ReadControlValue later takes.
 */
#include "panel/controls/mixer/WinMixerDevice.h"

namespace panel {

unsigned WinMixerDevice::DeviceCount() { return mixerGetNumDevs(); }

bool WinMixerDevice::Open() {
    // Releases an earlier handle first, so opening again neither leaks it nor leaves it in place
    // if mixerOpen fails.
    Close();
    HMIXER h = nullptr;
    if (mixerOpen(&h, 0, reinterpret_cast<DWORD_PTR>(window_), 0, CALLBACK_WINDOW) !=
        MMSYSERR_NOERROR)
        return false;
    mixer_ = h;
    return true;
}

bool WinMixerDevice::ReadCapabilities() {
    caps_ = MIXERCAPSA{};
    if (!mixer_) return false;
    return mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(mixer_), &caps_, sizeof caps_) ==
           MMSYSERR_NOERROR;
}

// Works in two steps: the speaker destination line is found by its component type, then its line
// id is used to ask for the one control of the wanted type. The found flag is left to the caller,
// and info is written only once both steps have succeeded.
bool WinMixerDevice::FindSpeakerControl(SpeakerControl type, MixerControlInfo& info) {
    if (!mixer_) return false;
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer_), &line,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) !=
        MMSYSERR_NOERROR)
        return false;

    MIXERCONTROLA control{};
    control.cbStruct = sizeof control;
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = type == SpeakerControl::Volume ? MIXERCONTROL_CONTROLTYPE_VOLUME
                                                            : MIXERCONTROL_CONTROLTYPE_MUTE;
    // Room for exactly one control, matching the single structure that pamxctrl points to.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    if (mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer_), &controls,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return false;
    info.id = control.dwControlID;
    info.minimum = control.Bounds.dwMinimum;
    info.maximum = control.Bounds.dwMaximum;
    return true;
}

bool WinMixerDevice::ReadControlValue(uint32_t controlId, uint32_t& value) {
    if (!mixer_) return false;
    DWORD raw = 0;
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    // One channel makes winmm treat all channels of the line as one, so a single value comes back
    // even for a stereo control.
    details.cChannels = 1;
    details.cMultipleItems = 0;
    details.cbDetails = sizeof raw;
    details.paDetails = &raw;
    if (mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer_), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return false;
    value = raw;
    return true;
}

void WinMixerDevice::Close() {
    if (mixer_) mixerClose(mixer_);
    // Cleared so that a second Close, such as the destructor's after CloseMixer, does nothing.
    mixer_ = nullptr;
}

}  // namespace panel
