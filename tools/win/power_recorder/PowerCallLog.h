// The power call recorder's log: "power-calls.log" in the current folder of
// the program it was loaded into, one line per event, in order:
//   recording                                            both calls taken over
//   ExitWindowsEx flags=0x00000001 reason=0x00000000     a shut-down request
//   SetSystemPowerState suspend=1 force=0                a stand-by (1) or
//                                                        hibernate (0) request
#pragma once

namespace powerrec {

constexpr const char kLogFile[] = "power-calls.log";
constexpr const char kRecording[] = "recording";

}  // namespace powerrec
