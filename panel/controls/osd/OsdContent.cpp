/*
 * Maps a display kind and the hardware state to a picture id and text flags, without touching any
 * window. OsdController asks for this content first and then applies it to the window.
 */
#include "panel/controls/osd/OsdContent.h"

#include "panel/controls/brightness/BrightnessControl.h"
#include "panel/controls/brightness/BrightnessMapping.h"

namespace panel {

int BrightnessPicture(int level) {
    int n = SliderFromBrightness(level) / 10;
    // Keeps the id within the eleven consecutive brightness pictures: slider 57 gives 57 / 10 = 5,
    // the 50 % picture, and 110 or more still gives the 100 % one.
    if (n > 10) n = 10;
    return kPictureBrightness0 + n;
}

namespace {
int Choose(uint32_t field, int whenOne, int otherwise) {
    // Only exactly 1 selects the first picture; 0 and any other value take the second.
    return ValueOf(field) == 1 ? whenOne : otherwise;
}
}  // namespace

OsdContent OsdContentFor(OsdKind kind, const HardwareState& s) {
    OsdContent c;
    switch (kind) {
    case OsdLan:
        c.picture = Choose(s.lanPower, kPictureLanOn, kPictureLanOff);
        break;
    case OsdBluetooth:
        c.picture = Choose(s.bluetoothPower, kPictureBluetoothOn, kPictureBluetoothOff);
        break;
    case OsdWan:
        c.picture = Choose(s.wanPower, kPictureWanOn, kPictureWanOff);
        break;
    case OsdCamera:
        c.picture = Choose(s.cameraPower, kPictureCameraOn, kPictureCameraOff);
        break;
    case OsdVolume:
        c.picture = Choose(s.muted, kPictureVolumeMuted, kPictureVolume);
        c.percentText = true;
        c.percent = BrightnessControl::PercentText(static_cast<int>(ValueOf(s.volumePercent)));
        break;
    case OsdSpeedMode:
        c.picture = Choose(s.speedMode, kPicturePowerSaving, kPictureSpeedAuto);
        break;
    case OsdLanPowerMode:
        // Here 1 means normal and the rest power save, the reverse of the speed mode above, where
        // 1 is power saving.
        c.picture = Choose(s.lanPowerMode, kPictureLanNormal, kPictureLanPowerSave);
        break;
    case OsdBrightness:
        c.picture = BrightnessPicture(static_cast<int>(ValueOf(s.brightnessLevel)));
        break;
    case OsdResolution:
        c.picture = kPictureResolution;
        c.resolutionText = true;
        break;
    default:
        // The picture stays 0, which makes ShowOsd ignore a show request.
        break;
    }
    return c;
}

}  // namespace panel
