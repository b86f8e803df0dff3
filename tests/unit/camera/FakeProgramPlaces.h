// A system for the video program search: registry entries, environment
// variables, Program Files folders and files are what a test puts in, and
// every file looked at is kept.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camera/VideoProgramSearch.h"

namespace camera_fakes {

class FakeProgramPlaces : public camera::ProgramPlaces {
public:
    std::map<camera::RegistryHive, camera::RegistryText> appPaths;
    std::map<std::string, std::string> environment;
    std::vector<std::string> programFiles;
    std::set<std::string> files;
    // Every path FileExists was asked about, in order.
    std::vector<std::string> looked;

    std::optional<camera::RegistryText> AppPath(camera::RegistryHive hive, const std::string& program) override {
        if (program != camera::kVideoProgram) return std::nullopt;
        const auto it = appPaths.find(hive);
        if (it == appPaths.end()) return std::nullopt;
        return it->second;
    }

    // %NAME% from `environment`; an unknown name fails the expansion.
    std::optional<std::string> ExpandEnvironment(const std::string& text) override {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t open = text.find('%', at);
            if (open == std::string::npos) break;
            const std::size_t close = text.find('%', open + 1);
            if (close == std::string::npos) break;
            const auto it = environment.find(text.substr(open + 1, close - open - 1));
            if (it == environment.end()) return std::nullopt;
            out += text.substr(at, open - at) + it->second;
            at = close + 1;
        }
        return out + text.substr(at);
    }

    std::vector<std::string> ProgramFilesFolders() override { return programFiles; }

    bool FileExists(const std::string& path) override {
        looked.push_back(path);
        return files.count(path) != 0;
    }
};

}  // namespace camera_fakes
