// The files under a program's data file: a seam so the file rules can be
// checked without a disk, while the programs use the system's files resolved
// against the current directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/SaveErrorReport.h"

namespace suite {

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Bytes read into `data`, at most `size`; 0 at the end or on an error
    // (Failed() tells which). A read may give fewer bytes than asked before
    // the end.
    virtual size_t Read(uint8_t* data, size_t size) = 0;
    // A read stopped on an error (a drive not ready, a locked range), not at
    // the end of the file: what was read is not the whole file.
    virtual bool Failed() const = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens `name` for reading; nullptr when it cannot be opened. The file
    // closes when the object goes.
    virtual std::unique_ptr<RecordFile> OpenForReading(const char* name) = 0;
    // True only when `name` certainly does not exist. A file that exists but
    // cannot be opened now (held by another program, access denied, a drive
    // not ready) is not missing.
    virtual bool Missing(const char* name) = 0;
    // Waits before a file that exists but cannot be opened now is tried
    // again.
    virtual void WaitBeforeRetry(unsigned ms) = 0;
    // Makes `name` hold exactly these bytes, whole or not at all: they go to
    // a temporary file beside it (TemporaryNameFor), are put on the disk
    // itself, and only then take the file's place. Whatever fails, and
    // whenever the program ends, `name` holds either its old bytes or the
    // new ones. NotOpened: the temporary file could not be made, or the file
    // could not be replaced (held by another program, read-only); NotWritten:
    // the bytes did not all reach the disk (a full disk, a removed card).
    // The temporary file is gone again when this returns.
    virtual SaveError ReplaceWhole(const char* name, const uint8_t* data, size_t size) = 0;
    // Removes the temporary file a replace of `name` left when the program
    // ended in the middle of it.
    virtual void RemoveLeftovers(const char* name) = 0;
};

// The temporary file a replace of `name` writes first: in the same folder,
// so the replace is a rename on the same drive, under a name no program of
// the suite reads.
std::string TemporaryNameFor(const char* name);

// The system's files, resolved against the current directory.
class StdFileSystem : public FileSystem {
public:
    std::unique_ptr<RecordFile> OpenForReading(const char* name) override;
    bool Missing(const char* name) override;
    void WaitBeforeRetry(unsigned ms) override;
    SaveError ReplaceWhole(const char* name, const uint8_t* data, size_t size) override;
    void RemoveLeftovers(const char* name) override;
};

// How long a program starting up waits for a data file that exists but
// cannot be opened (a backup program or a virus scanner holding it for a
// moment): tried again every kStartUpRetryPauseMs, kStartUpRetries times,
// about two seconds in all, before the program goes on without it.
constexpr unsigned kStartUpRetryPauseMs = 200;
constexpr int kStartUpRetries = 10;

// How often a program whose data file could not be read tries it again on
// its own, so the user's values come back without waiting for a save.
constexpr unsigned kCatchUpRetryMs = 5000;

// Whether an open for reading waits for a file that exists but cannot be
// opened now.
enum class OpenWait { No, AtStartUp };

// Opens `name` for reading. With OpenWait::AtStartUp a file that exists but
// cannot be opened now is tried again as above; a missing file is not
// waited for.
std::unique_ptr<RecordFile> OpenForReading(FileSystem& files, const char* name, OpenWait wait);

// Reads until `size` bytes, the end or an error (RecordFile::Failed tells
// which); the bytes read.
size_t ReadFully(RecordFile& file, uint8_t* data, size_t size);

}  // namespace suite
