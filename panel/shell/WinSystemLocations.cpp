/*
 * Collects the Windows folder, the system folder and the browser's path into one record. The
 * browser comes from the registry, or from a path built on the program files folder when the
 * registry gives none. A folder that cannot be read keeps its initial value.
 */
#include "panel/shell/WinSystemLocations.h"

#include <windows.h>

#include <array>

namespace panel {

namespace {

// The browser's path as registered under "App Paths" (the shell's own
// record of where a program lives), with environment strings expanded.
std::string RegisteredBrowser() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE",
                      0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::array<char, MAX_PATH + 1> value{};
    // One byte less than the array, so a value stored without its closing zero still ends in one.
    // A longer value makes the query fail and gives an empty path.
    DWORD size = MAX_PATH;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    std::string path = value.data();
    // A registered path may come quoted.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    std::array<char, MAX_PATH + 1> expanded{};
    const DWORD n = ExpandEnvironmentStringsA(path.c_str(), expanded.data(), MAX_PATH);
    // A count above MAX_PATH is the size needed and not a result; the unexpanded path is returned
    // then.
    return n > 0 && n <= MAX_PATH ? std::string(expanded.data()) : path;
}

}  // namespace

SystemLocations ReadSystemLocations() {
    SystemLocations system;
    std::array<char, MAX_PATH + 1> folder{};
    UINT n = GetWindowsDirectoryA(folder.data(), MAX_PATH);
    // On success n is the length without the closing zero.
    if (n > 0 && n < MAX_PATH) system.windowsFolder = folder.data();
    n = GetSystemDirectoryA(folder.data(), MAX_PATH);
    if (n > 0 && n < MAX_PATH) system.systemFolder = folder.data();
    system.browser = RegisteredBrowser();
    if (system.browser.empty()) {
        const DWORD m = GetEnvironmentVariableA("ProgramFiles", folder.data(), MAX_PATH);
        const std::string programFiles = m > 0 && m < MAX_PATH ? folder.data() : "C:\\Program Files";
        system.browser = programFiles + "\\Internet Explorer\\IEXPLORE.EXE";
    }
    return system;
}

}  // namespace panel
