// Artwork sets: each program's icons, bitmaps and sounds, drawn in code.
#pragma once
#include <string>

namespace resgen {

// Writes every file of set `name` into `outDir`; false on an unknown set or
// a write failure. Each set is defined in its own Art*.cpp.
bool WriteArtSet(const std::string& name, const std::string& outDir);

// Shared pieces used by several sets.
bool WriteProgramIcon(const std::string& path, const char* label, unsigned rgb);
bool WriteChime(const std::string& path, int channels, int sampleRate, double seconds);

bool WriteRelayArt(const std::string& outDir);         // Art.cpp
bool WriteCalibrationArt(const std::string& outDir);   // ArtCalibration.cpp
bool WriteBatteryArt(const std::string& outDir);       // ArtBattery.cpp
bool WritePanelArt(const std::string& outDir);         // ArtPanel.cpp: panel icons
bool WriteOsdArt(const std::string& outDir);           // ArtOsd.cpp: on-screen display pictures
bool WriteCameraArt(const std::string& outDir);        // ArtCamera.cpp
bool WriteFnKeysArt(const std::string& outDir);        // ArtFnKeys.cpp: TavFn's key caps
bool WriteTimerArt(const std::string& outDir);         // ArtTimer.cpp
bool WriteCommandLineArt(const std::string& outDir);   // Art.cpp: TavCtl's icon

}  // namespace resgen
