// The files under a program's data file, one open file at a time: a seam so
// the file rules can be checked without a disk, while the programs use the
// C library's files resolved against the current directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace suite {

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Bytes read into `data`, at most `size`; 0 only at the end. A read may
    // give fewer bytes than asked before the end.
    virtual size_t Read(uint8_t* data, size_t size) = 0;
    // True when all `size` bytes reached the file.
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    // Puts what was written on the disk itself (not only in the system's
    // cache); true when it got there.
    virtual bool Commit() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens `name` with a C library mode ("rb", "wb", "r+b"); nullptr when
    // it cannot be opened. The file closes when the object goes.
    virtual std::unique_ptr<RecordFile> Open(const char* name, const char* mode) = 0;
    // True only when `name` certainly does not exist. A file that exists but
    // cannot be opened now (held by another program, access denied, a drive
    // not ready) is not missing.
    virtual bool Missing(const char* name) = 0;
    // Waits before a file that exists but cannot be opened now is tried
    // again.
    virtual void WaitBeforeRetry(unsigned ms) = 0;
};

// Files of the C library, resolved against the current directory.
class StdFileSystem : public FileSystem {
public:
    std::unique_ptr<RecordFile> Open(const char* name, const char* mode) override;
    bool Missing(const char* name) override;
    void WaitBeforeRetry(unsigned ms) override;
};

// How long a program starting up waits for a data file that exists but
// cannot be opened (a backup program or a virus scanner holding it for a
// moment): tried again every kStartUpRetryPauseMs, kStartUpRetries times,
// about two seconds in all, before the program goes on without it.
constexpr unsigned kStartUpRetryPauseMs = 200;
constexpr int kStartUpRetries = 10;

// Whether an open for reading waits for a file that exists but cannot be
// opened now.
enum class OpenWait { No, AtStartUp };

// Opens `name` for reading ("rb"). With OpenWait::AtStartUp a file that
// exists but cannot be opened now is tried again as above; a missing file
// is not waited for.
std::unique_ptr<RecordFile> OpenForReading(FileSystem& files, const char* name, OpenWait wait);

// Reads until `size` bytes or the end; the bytes read.
size_t ReadFully(RecordFile& file, uint8_t* data, size_t size);

// Copies the rest of `from` to `to`, at most `limit` bytes (a file may be a
// device that never ends); false when a write failed.
bool CopyRest(RecordFile& from, RecordFile& to, size_t limit);

}  // namespace suite
