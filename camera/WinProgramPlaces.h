// Where programs are registered and installed on Windows: the "App Paths"
// keys, the environment, the Program Files folders and the file system.
#pragma once
#include "camera/VideoProgramSearch.h"

class WinProgramPlaces : public camera::ProgramPlaces {
public:
    std::optional<camera::RegistryText> AppPath(camera::RegistryHive hive, const std::string& program) override;
    std::optional<std::string> ExpandEnvironment(const std::string& text) override;
    std::vector<std::string> ProgramFilesFolders() override;
    bool FileExists(const std::string& path) override;
};
