/*
 * Turns a program name into the full path to start, testing for a given folder first, then the
 * system's programs, then falling back to the panel's folder.
 */
#include "panel/shell/ProgramPaths.h"

#include <algorithm>
#include <cctype>

namespace panel {

namespace {

std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Empty when the folder is not known: a bare name would be looked for in
// the current folder.
std::string Join(const std::string& folder, const std::string& file) {
    if (folder.empty()) return {};
    // A root such as "C:\" already ends in a separator and gets no second one.
    if (folder.back() == '\\' || folder.back() == '/') return folder + file;
    return folder + "\\" + file;
}

}  // namespace

std::string ProgramStartPath(const std::string& file, const std::string& panelFolder,
                             const SystemLocations& system) {
    if (file.find_first_of("\\/:") != std::string::npos) return file;
    // Lower case serves the comparisons only; the path keeps the caller's spelling.
    const std::string name = Lower(file);
    if (name == "explorer.exe") return Join(system.windowsFolder, file);
    if (name == "iexplore.exe") return system.browser;
    if (EndsWith(name, ".msc")) return Join(system.systemFolder, file);
    return Join(panelFolder, file);
}

}  // namespace panel
