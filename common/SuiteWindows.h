// Window titles, program files and message numbers through which the
// programs of the suite find and talk to each other.
#pragma once

namespace suite {

// Titles of top-level windows (searched by exact title, any class).
constexpr const char kTitlePanel[] = "TavWin";
constexpr const char kTitleCamera[] = "TavCam";
constexpr const char kTitleTimer[] = "TavTimer";
constexpr const char kTitleFnKeys[] = "TavFn";
constexpr const char kTitleBattery[] = "TavBat";
constexpr const char kTitleRelay[] = "RudWin";
constexpr const char kTitleAgingTool[] = "TavAging";

// Names of the named-mapping single-instance marks.
constexpr const char kMappingPanel[] = "TavWin";
constexpr const char kMappingRelay[] = "TavMsg";
constexpr const char kMappingCalibration[] = "RudTscCb";

// Files started through the shell.
constexpr const char kFileCamera[] = "TavCam.exe";
constexpr const char kFileTimer[] = "TavTimer.exe";
constexpr const char kFileFnKeys[] = "TavFn.exe";
constexpr const char kFileBattery[] = "TavBat.exe";
constexpr const char kFileCalibration[] = "RudTscCb.exe";
constexpr const char kFileRelay[] = "TavMsg.exe";

}  // namespace suite

// Window-message numbers of the suite.
enum SuiteMessage : unsigned {
    WM_HIDLINK_DATA = 0x401,      // read thread -> panel: bytes queued
    WM_TRAY_NOTIFY = 0x407,       // notification-icon callback
    WM_PANEL_COMMAND = 0x408,     // any program -> panel: send a controller command
    WM_PANEL_REPLY = 0x409,       // panel -> requester / aging tool
    WM_USERPROG_CHANGED = 0x414,  // TavFn -> panel: re-read TavFn.dat
    WM_WAN_ON = 2024,             // WAN requester -> RudWin -> panel
    WM_WAN_ON_DONE = 2025,        // panel -> requester
    WM_WAN_OFF = 2026,
    WM_WAN_OFF_DONE = 2027,
};
