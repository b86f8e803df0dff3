// The speaker volume and mute state as the Windows mixer reports them, for
// the on-screen display. The panel never changes them; it reads mixer
// device 0's speaker line (through MixerDevice) at start-up, on the volume and
// mute keys, and on the mixer's change notices (wParam = mixer handle,
// lParam = control id).
#pragma once
#include <cstdint>

#include "panel/controls/ControlsHost.h"

namespace panel {

enum class SpeakerControl { Volume, Mute };

struct MixerControlInfo {
    bool found = false;
    uint32_t id = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

// The multimedia mixer calls (winmm on Windows).
class MixerDevice {
public:
    virtual ~MixerDevice() = default;
    virtual unsigned DeviceCount() = 0;
    // Opens mixer device 0 with the panel window as callback window.
    virtual bool Open() = 0;
    virtual bool ReadCapabilities() = 0;
    virtual bool HasHandle() const = 0;
    // The open handle as the change notices carry it (0 when none).
    virtual uintptr_t Handle() const = 0;
    // The speaker destination line's control of that type.
    virtual bool FindSpeakerControl(SpeakerControl type, MixerControlInfo& info) = 0;
    // One uniform channel, one 4-byte value.
    virtual bool ReadControlValue(uint32_t controlId, uint32_t& value) = 0;
    virtual void Close() = 0;
};

// Volume in percent of the control's range: 0 at or below the minimum, 100
// at or above the maximum, truncated in between.
uint32_t VolumePercent(uint32_t value, uint32_t minimum, uint32_t maximum);

class MixerReader {
public:
    static constexpr unsigned kControlChangeMessage = 0x3D1;

    MixerReader(ControlsHost& host, MixerDevice& mixer) : host_(host), mixer_(mixer) {}

    // Values 0; the status text "?", then "x" when opening failed or the device
    // count; the speaker controls looked up and read.
    void InitMixer();
    // Reads the requested values again; a failed read keeps the old one.
    void RefreshMixerState(bool volume, bool mute);
    // A change notice: the value re-read, and the volume display, when it is
    // up, shown again with it.
    void OnMixerControlChange(uintptr_t mixerHandle, uint32_t controlId);
    void CloseMixer();
    // The mute key and the volume keys: re-read, then the volume display.
    void ShowMuteState();
    void ShowVolumeLevel();

    unsigned deviceCount() const { return deviceCount_; }
    const MixerControlInfo& volumeControl() const { return volume_; }
    const MixerControlInfo& muteControl() const { return mute_; }

private:
    bool OpenMixer();
    bool FindControl(SpeakerControl type, MixerControlInfo& info);
    bool ReadValue(const MixerControlInfo& info, uint32_t& value);

    ControlsHost& host_;
    MixerDevice& mixer_;
    unsigned deviceCount_ = 0;
    MixerControlInfo volume_;
    MixerControlInfo mute_;
};

}  // namespace panel
