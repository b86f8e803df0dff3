#include "camera/VideoProgramSearch.h"

namespace camera {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool IsFullPath(const std::string& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) return true;
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

std::optional<std::string> AppPathTarget(const RegistryText& value, ProgramPlaces& places) {
    std::string text = value.text;
    if (value.expand) {
        const std::optional<std::string> expanded = places.ExpandEnvironment(text);
        if (!expanded) return std::nullopt;
        text = *expanded;
    }
    text = Trimmed(text);
    // A quoted path is the part between the quotes; the shell would pass
    // whatever follows as arguments, which a program's registration has no
    // business carrying, so it is left out.
    if (!text.empty() && text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string::npos) return std::nullopt;
        text = Trimmed(text.substr(1, close - 1));
    }
    if (!IsFullPath(text)) return std::nullopt;
    return text;
}

std::optional<std::string> FindVideoProgram(ProgramPlaces& places) {
    for (const RegistryHive hive : {RegistryHive::User, RegistryHive::Machine}) {
        const std::optional<RegistryText> value = places.AppPath(hive, kVideoProgram);
        if (!value) continue;
        const std::optional<std::string> target = AppPathTarget(*value, places);
        if (target && places.FileExists(*target)) return target;
    }
    for (std::string folder : places.ProgramFilesFolders()) {
        while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
        const std::string path = folder + "\\" + kVideoProgramFolder + "\\" + kVideoProgram;
        if (IsFullPath(path) && places.FileExists(path)) return path;
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos) return {};
    // "C:\moviemk.exe" lives in "C:\", not in "C:" (the current folder of
    // drive C).
    if (last == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, last);
}

}  // namespace camera
