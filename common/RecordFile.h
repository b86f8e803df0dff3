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
    // Bytes read into `data`, at most `size`.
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
};

// Files of the C library, resolved against the current directory.
class StdFileSystem : public FileSystem {
public:
    std::unique_ptr<RecordFile> Open(const char* name, const char* mode) override;
    bool Missing(const char* name) override;
};

}  // namespace suite
