// What the on-screen display shows for each kind: one of 28 pictures
// (bitmap resources 139..164, 169, 170, 113x133 pixels, caption painted in)
// and which of its two text lines is up. A pure function of kind and state.
#pragma once
#include <array>
#include <string>

#include "panel/controls/ControlsHost.h"

namespace panel {

enum OsdPicture : int {
    kPictureLanOn = 139,
    kPictureLanOff = 140,
    kPictureBluetoothOn = 141,
    kPictureBluetoothOff = 142,
    kPictureCameraOn = 143,
    kPictureCameraOff = 144,
    kPictureWanOn = 145,
    kPictureWanOff = 146,
    kPictureBrightness0 = 147,  // 147 + n: Brightness n*10 %, n = 0..10
    kPictureResolution = 158,
    kPictureVolume = 161,
    kPictureVolumeMuted = 162,
    kPicturePowerSaving = 163,
    kPictureSpeedAuto = 164,
    kPictureLanPowerSave = 169,
    kPictureLanNormal = 170,
};

// Every picture the display can show, loaded once at start-up: 139..164
// (159 and 160 are spare), 169 and 170.
constexpr std::array<int, 28> kOsdPictureIds{139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
                                             149, 150, 151, 152, 153, 154, 155, 156, 157, 158,
                                             159, 160, 161, 162, 163, 164, 169, 170};

struct OsdContent {
    int picture = 0;              // 0: the kind has no picture (not shown)
    bool resolutionText = false;  // text 1029 shown
    bool percentText = false;     // text 1068 shown
    std::string percent;          // text 1068 for OsdVolume ("%d%%")
};

// Brightness picture for a level: 147 + (slider position of the level)/10.
int BrightnessPicture(int level);

// Picture and texts for `kind`; "state" values are the named fields' low 31
// bits. The resolution text itself comes from the mode list. Kinds without
// a picture (OsdNone, 4, 8, anything else) give picture 0.
OsdContent OsdContentFor(OsdKind kind, const HardwareState& state);

}  // namespace panel
