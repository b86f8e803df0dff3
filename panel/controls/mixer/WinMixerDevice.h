// Mixer device 0 through winmm behind MixerDevice. Change notices go to the
// callback window as message 0x3D1 (MM_MIXM_CONTROL_CHANGE); the panel sets
// its window before InitMixer opens the device.
#pragma once
#include <windows.h>

#include <mmsystem.h>

#include "panel/controls/mixer/MixerReader.h"

namespace panel {

class WinMixerDevice : public MixerDevice {
public:
    explicit WinMixerDevice(HWND callbackWindow = nullptr) : window_(callbackWindow) {}
    ~WinMixerDevice() override { Close(); }
    WinMixerDevice(const WinMixerDevice&) = delete;
    WinMixerDevice& operator=(const WinMixerDevice&) = delete;

    unsigned DeviceCount() override;
    bool Open() override;
    bool ReadCapabilities() override;
    bool HasHandle() const override { return mixer_ != nullptr; }
    uintptr_t Handle() const override { return reinterpret_cast<uintptr_t>(mixer_); }
    bool FindSpeakerControl(SpeakerControl type, MixerControlInfo& info) override;
    bool ReadControlValue(uint32_t controlId, uint32_t& value) override;
    void Close() override;

    // Takes effect at the next Open.
    void SetCallbackWindow(HWND window) { window_ = window; }
    const MIXERCAPSA& capabilities() const { return caps_; }

private:
    HWND window_;
    HMIXER mixer_ = nullptr;
    MIXERCAPSA caps_{};
};

}  // namespace panel
