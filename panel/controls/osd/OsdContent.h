// What the on-screen display shows for each kind: one of 28 pictures
// (bitmap resources, 113x133 pixels, caption painted in)
// and which of its two text lines is up. A pure function of kind and state.
#pragma once
#include <array>
#include <string>

#include "panel/controls/ControlsHost.h"
#include "panel/res/resource.h"

namespace panel {

enum OsdPicture : int {
    kPictureLanOn = IDB_OSD_LAN_ON,
    kPictureLanOff = IDB_OSD_LAN_OFF,
    kPictureBluetoothOn = IDB_OSD_BLUETOOTH_ON,
    kPictureBluetoothOff = IDB_OSD_BLUETOOTH_OFF,
    kPictureCameraOn = IDB_OSD_CAMERA_ON,
    kPictureCameraOff = IDB_OSD_CAMERA_OFF,
    kPictureWanOn = IDB_OSD_WAN_ON,
    kPictureWanOff = IDB_OSD_WAN_OFF,
    kPictureBrightness0 = IDB_OSD_BRIGHTNESS_0,  // + n: Brightness n*10 %, n = 0..10
    kPictureResolution = IDB_OSD_RESOLUTION,
    kPictureVolume = IDB_OSD_VOLUME,
    kPictureVolumeMuted = IDB_OSD_VOLUME_MUTED,
    kPicturePowerSaving = IDB_OSD_POWER_SAVING,
    kPictureSpeedAuto = IDB_OSD_SPEED_AUTO,
    kPictureLanPowerSave = IDB_OSD_LAN_POWER_SAVE,
    kPictureLanNormal = IDB_OSD_LAN_NORMAL,
};

// Every picture the display can show, loaded once at start-up (the two
// spare ones included).
constexpr std::array<int, 28> kOsdPictureIds{
    IDB_OSD_LAN_ON,         IDB_OSD_LAN_OFF,        IDB_OSD_BLUETOOTH_ON,   IDB_OSD_BLUETOOTH_OFF,
    IDB_OSD_CAMERA_ON,      IDB_OSD_CAMERA_OFF,     IDB_OSD_WAN_ON,         IDB_OSD_WAN_OFF,
    IDB_OSD_BRIGHTNESS_0,   IDB_OSD_BRIGHTNESS_10,  IDB_OSD_BRIGHTNESS_20,  IDB_OSD_BRIGHTNESS_30,
    IDB_OSD_BRIGHTNESS_40,  IDB_OSD_BRIGHTNESS_50,  IDB_OSD_BRIGHTNESS_60,  IDB_OSD_BRIGHTNESS_70,
    IDB_OSD_BRIGHTNESS_80,  IDB_OSD_BRIGHTNESS_90,  IDB_OSD_BRIGHTNESS_100, IDB_OSD_RESOLUTION,
    IDB_OSD_SPARE_1,        IDB_OSD_SPARE_2,        IDB_OSD_VOLUME,         IDB_OSD_VOLUME_MUTED,
    IDB_OSD_POWER_SAVING,   IDB_OSD_SPEED_AUTO,     IDB_OSD_LAN_POWER_SAVE, IDB_OSD_LAN_NORMAL};

struct OsdContent {
    int picture = 0;              // 0: the kind has no picture (not shown)
    bool resolutionText = false;  // resolution text shown
    bool percentText = false;     // percent text shown
    std::string percent;          // percent text for OsdVolume ("%d%%")
};

// Brightness picture for a level: the 0 % picture + (slider position of the
// level)/10.
int BrightnessPicture(int level);

// Picture and texts for `kind`; "state" values are the named fields' low 31
// bits. The resolution text itself comes from the mode list. Kinds without
// a picture (OsdNone, 4, 8, anything else) give picture 0.
OsdContent OsdContentFor(OsdKind kind, const HardwareState& state);

}  // namespace panel
