// The power status stand-in's files, in the current folder of the program
// it was loaded into:
//   power-status.txt   written by the test: the AC line status to answer
//                      (0 battery, 1 mains, 255 unknown); without it the
//                      system's own answer is given
//   power-status.log   written by the stand-in: "standing in" once it has
//                      taken the program's GetSystemPowerStatus over
#pragma once

namespace powerstatus {

constexpr const char kStatusFile[] = "power-status.txt";
constexpr const char kLogFile[] = "power-status.log";
constexpr const char kStandingIn[] = "standing in";

}  // namespace powerstatus
