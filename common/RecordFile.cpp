#include "common/RecordFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace suite {

namespace {

class StdRecordFile : public RecordFile {
public:
    explicit StdRecordFile(std::FILE* file) : file_(file) {}
    ~StdRecordFile() override { std::fclose(file_); }
    StdRecordFile(const StdRecordFile&) = delete;
    StdRecordFile& operator=(const StdRecordFile&) = delete;

    size_t Read(uint8_t* data, size_t size) override { return std::fread(data, 1, size, file_); }
    // The block counts as written only once it left the library's buffer,
    // so a full disk or a locked range is seen here and not lost at close.
    bool Write(const uint8_t* data, size_t size) override {
        return std::fwrite(data, 1, size, file_) == size && std::fflush(file_) == 0;
    }
    bool Commit() override {
        if (std::fflush(file_) != 0) return false;
#ifdef _WIN32
        return _commit(_fileno(file_)) == 0;  // FlushFileBuffers
#else
        return fsync(fileno(file_)) == 0;
#endif
    }

private:
    std::FILE* file_;
};

}  // namespace

std::unique_ptr<RecordFile> StdFileSystem::Open(const char* name, const char* mode) {
    std::FILE* file = std::fopen(name, mode);
    if (!file) return nullptr;
    return std::make_unique<StdRecordFile>(file);
}

bool StdFileSystem::Missing(const char* name) {
    errno = 0;
    if (std::FILE* file = std::fopen(name, "rb")) {
        std::fclose(file);
        return false;
    }
    return errno == ENOENT;
}

void StdFileSystem::WaitBeforeRetry(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<RecordFile> OpenForReading(FileSystem& files, const char* name, OpenWait wait) {
    std::unique_ptr<RecordFile> file = files.Open(name, "rb");
    if (wait != OpenWait::AtStartUp) return file;
    for (int retry = 0; !file && retry < kStartUpRetries && !files.Missing(name); ++retry) {
        files.WaitBeforeRetry(kStartUpRetryPauseMs);
        file = files.Open(name, "rb");
    }
    return file;
}

size_t ReadFully(RecordFile& file, uint8_t* data, size_t size) {
    size_t total = 0;
    while (total < size) {
        const size_t got = file.Read(data + total, size - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}

bool CopyRest(RecordFile& from, RecordFile& to, size_t limit) {
    std::array<uint8_t, 4096> buffer;
    while (limit > 0) {
        const size_t got = from.Read(buffer.data(), std::min(buffer.size(), limit));
        if (got == 0) break;
        if (!to.Write(buffer.data(), got)) return false;
        limit -= got;
    }
    return true;
}

}  // namespace suite
