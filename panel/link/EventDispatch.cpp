/*
 * Turns one parsed controller message into at most one call on PanelActions.
 * DispatchControllerEvent chooses by message kind and passes a report's value on unchanged; a key
 * message goes on to OnControllerKey, which chooses by key code. Neither returns anything, so a
 * caller cannot tell an ignored code from a handled one.
 */
#include "panel/link/EventDispatch.h"

#include "common/SuiteWindows.h"
#include "panel/link/FrameParser.h"

namespace ctrl {

namespace {
constexpr char kFileExplorer[] = "explorer.exe";
constexpr char kFileBrowser[] = "IEXPLORE.EXE";
constexpr char kFileDeviceManager[] = "devmgmt.msc";
constexpr char kFileComputerManagement[] = "compmgmt.msc";
constexpr char kFileDiskManagement[] = "diskmgmt.msc";
constexpr int kTouchCalibrationRequest = 1;
}  // namespace

void DispatchControllerEvent(int kind, int value, PanelActions& actions) {
    switch (kind) {
    case MSG_KEY: OnControllerKey(value, actions); break;
    case MSG_TOUCH:
        // Any other touch value is dropped: "@TC(0)" starts nothing.
        if (value == kTouchCalibrationRequest) actions.StartProgram(suite::kFileCalibration);
        break;
    case MSG_BRIGHTNESS: actions.OnBrightnessReport(value); break;
    case MSG_XH: break;
    case MSG_WAN: actions.OnWanReport(value); break;
    case MSG_SPEED_MODE: actions.OnSpeedModeReport(value); break;
    case MSG_BLUETOOTH: actions.OnBluetoothReport(value); break;
    case MSG_CAMERA: actions.OnCameraReport(value); break;
    default: break;
    }
}

void OnControllerKey(int code, PanelActions& actions) {
    // The code is the decimal number from the message, compared with character constants:
    // "@SK(33)" arrives as 33, which is '!', and toggles the LAN power. The case '1' therefore
    // matches 49, not 1.
    switch (code) {
    case '!': actions.ToggleLanPower(); break;
    case '%': actions.TurnDisplayOff(); break;
    case '(': actions.ShowMuteState(); break;
    // Codes 41 and 42 share one call, which is not told which of them arrived.
    case ')':
    case '*': actions.ShowVolumeLevel(); break;
    case '1': actions.ShowResolutionPicker(); break;
    case '3': actions.StartProgram(kFileExplorer); break;
    case '4': actions.ToggleCompanion(suite::kTitleBattery, suite::kFileBattery); break;
    case '5': actions.ToggleCompanion(suite::kTitleTimer, suite::kFileTimer); break;
    case '6': actions.ToggleLanPowerMode(); break;
    case '8': actions.StartProgram(kFileBrowser); break;
    case 'B': actions.TogglePanel(); break;
    case 'C': actions.StartProgram(kFileDeviceManager); break;
    case 'D': actions.StartProgram(kFileComputerManagement); break;
    case 'E': actions.StartProgram(kFileDiskManagement); break;
    case 'F': actions.ToggleCompanion(suite::kTitleFnKeys, suite::kFileFnKeys); break;
    // Fn+Z, Fn+X, Fn+C, Fn+V, Fn+B: user program slots 0..4.
    case 'Q': actions.RunUserProgram(0); break;
    case 'R': actions.RunUserProgram(1); break;
    case 'S': actions.RunUserProgram(2); break;
    case 'T': actions.RunUserProgram(3); break;
    case 'U': actions.RunUserProgram(4); break;
    default: break;
    }
}

}  // namespace ctrl
