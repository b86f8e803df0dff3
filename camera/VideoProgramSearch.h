// Where the camera program finds the video program it hands recording to.
//
// Only a full path to a file that exists counts, taken from the system's
// registration of the program ("App Paths", the user's entry and then the
// machine's, as the shell reads them) or from Movie Maker's folder under a
// Program Files folder. The current folder is never searched: it is the
// suite's data folder, which any user may be able to write to, so a file
// dropped there must never run in the video program's place.
//
// The system is read through ProgramPlaces, so the rule runs unchanged
// against a test double.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace camera {

// The handed-over video program's file name.
constexpr char kVideoProgram[] = "moviemk.exe";
// Its folder under a Program Files folder.
constexpr char kVideoProgramFolder[] = "Movie Maker";

enum class RegistryHive { User, Machine };

// A registry string as stored: with `expand` (REG_EXPAND_SZ) its %NAME%
// references stand for environment variables; without it, for themselves.
struct RegistryText {
    std::string text;
    bool expand = false;
};

class ProgramPlaces {
public:
    virtual ~ProgramPlaces() = default;
    // The default value of the "App Paths" key of `program` in this hive;
    // nothing when the key or the value is missing or is not a string.
    virtual std::optional<RegistryText> AppPath(RegistryHive hive, const std::string& program) = 0;
    // `text` with its %NAME% references replaced from the environment;
    // nothing when that fails.
    virtual std::optional<std::string> ExpandEnvironment(const std::string& text) = 0;
    // The Program Files folders to look in, in order: the system's own, and
    // the native one where the program runs as a 32-bit guest of a 64-bit
    // system. Empty entries are ignored.
    virtual std::vector<std::string> ProgramFilesFolders() = 0;
    // True when `path` names an existing file (not a folder).
    virtual bool FileExists(const std::string& path) = 0;
};

// True for a path that does not depend on the current folder or drive: a
// drive letter, a colon and a separator, or two leading separators (a
// network or device path).
bool IsFullPath(const std::string& path);

// The path an "App Paths" value names, expanded when its type says so,
// trimmed and unquoted; nothing when it names no full path.
std::optional<std::string> AppPathTarget(const RegistryText& value, ProgramPlaces& places);

// The full path of the video program, or nothing when no place holds it.
std::optional<std::string> FindVideoProgram(ProgramPlaces& places);

// The folder part of a full path, without a trailing separator except at a
// drive's root ("C:\").
std::string FolderOf(const std::string& path);

}  // namespace camera
