#include "camera/WinProgramPlaces.h"

#include <windows.h>
#include <shlobj.h>

#include "framework/Handle.h"

namespace {

constexpr char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// The longest string read from the registry or the environment: the
// longest path the system has, in characters.
constexpr DWORD kLongestText = 32768;

struct RegistryKeyDeleter {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = fx::UniqueObject<HKEY, RegistryKeyDeleter>;

}  // namespace

std::optional<camera::RegistryText> WinProgramPlaces::AppPath(camera::RegistryHive hive,
                                                             const std::string& program) {
    HKEY root = hive == camera::RegistryHive::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::string name = kAppPathsKey + program;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, name.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::nullopt;
    RegistryKey key(opened);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > kLongestText)
        return std::nullopt;
    // Room for a terminator the stored value may lack; the value is read
    // again, and one that grew in between is not taken.
    std::string text(size + 1, '\0');
    DWORD read = size;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &read) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || read > size)
        return std::nullopt;
    text.resize(read);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return camera::RegistryText{text, type == REG_EXPAND_SZ};
}

std::optional<std::string> WinProgramPlaces::ExpandEnvironment(const std::string& text) {
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0 || needed > kLongestText) return std::nullopt;
    std::string expanded(needed, '\0');
    const DWORD written = ExpandEnvironmentStringsA(text.c_str(), &expanded[0], needed);
    if (written == 0 || written > needed) return std::nullopt;
    expanded.resize(expanded.find('\0') == std::string::npos ? expanded.size() : expanded.find('\0'));
    return expanded;
}

std::vector<std::string> WinProgramPlaces::ProgramFilesFolders() {
    std::vector<std::string> folders;
    char path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, path)))
        folders.emplace_back(path);
    // A 32-bit program on 64-bit Windows is shown the 32-bit programs'
    // folder above; a 64-bit Movie Maker lives in the native one.
    const DWORD n = GetEnvironmentVariableA("ProgramW6432", path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders.emplace_back(path);
    return folders;
}

bool WinProgramPlaces::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
