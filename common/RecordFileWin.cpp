// The whole-file replace with the system's own calls, which XP has: the
// C library cannot put a file on the disk by name nor rename over one.
#include <windows.h>

#include "common/RecordFile.h"
#include "framework/Handle.h"

namespace suite {

namespace {

// How long a replace waits for a file another program has open for a
// moment: a fifth of a second at most, on the user's action.
constexpr int kReplaceAttempts = 10;
constexpr DWORD kReplaceRetryPauseMs = 20;

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        const DWORD piece = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, piece, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

SaveError StdFileSystem::ReplaceWhole(const char* name, const uint8_t* data, size_t size) {
    const std::string temporary = TemporaryNameFor(name);
    {
        fx::UniqueHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return SaveError::NotOpened;
        if (!WriteAll(file.get(), data, size) || !FlushFileBuffers(file.get())) {
            file.reset();
            DeleteFileA(temporary.c_str());
            return SaveError::NotWritten;
        }
    }
    // Refused while another program has the file open (a virus scanner or
    // an indexer reading it for a moment, a backup holding it), or when it
    // is read-only: tried again briefly, then the old file stays as it was.
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(temporary.c_str(), name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return SaveError::None;
        if (attempt == kReplaceAttempts) break;
        Sleep(kReplaceRetryPauseMs);
    }
    DeleteFileA(temporary.c_str());
    return SaveError::NotOpened;
}

void StdFileSystem::RemoveLeftovers(const char* name) { DeleteFileA(TemporaryNameFor(name).c_str()); }

}  // namespace suite
