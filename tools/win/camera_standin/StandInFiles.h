// The files through which a test sets up the stand-in camera and sees what
// the program asked of it, both in the program's current folder.
//
// "camera-standin.txt", optional, one setting a line:
//   connect 0        the driver refuses to connect
//   format W H       the driver's format at start (default 320 240)
//   bits N           its bit depth (default 24)
//   overlay 1        the driver has an overlay
//   source 0         the driver has no source dialog
//   save 0           the driver writes no file and reports the save failed
//                    (read at each save, the others when the capture
//                    window is made)
//
// "camera-standin.log", one line a request, in order:
//   create | connect 1|0 | disconnect | caps | rate MS | scale 0|1 |
//   preview 0|1 | overlay 0|1 | getformat | setformat WxH SIZEIMAGE 1|0 |
//   source | grab FRAME | save FRAME PATH | save-failed PATH | stop | destroy
#pragma once

namespace camstandin {

constexpr char kSettingsFile[] = "camera-standin.txt";
constexpr char kLogFile[] = "camera-standin.log";
// Title of the source dialog the stand-in driver shows.
constexpr char kSourceDialogTitle[] = "Video Source";
// Sizes the stand-in driver accepts.
constexpr int kMinSide = 16;
constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 1024;

}  // namespace camstandin
