#include "common/RecordFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#ifndef _WIN32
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
    bool Failed() const override { return std::ferror(file_) != 0; }

private:
    std::FILE* file_;
};

}  // namespace

std::string TemporaryNameFor(const char* name) { return std::string(name) + ".saving~"; }

std::unique_ptr<RecordFile> StdFileSystem::OpenForReading(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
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

#ifndef _WIN32
// The same steps with the C library and POSIX calls (the Windows build has
// its own, RecordFileWin.cpp).
SaveError StdFileSystem::ReplaceWhole(const char* name, const uint8_t* data, size_t size) {
    const std::string temporary = TemporaryNameFor(name);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return SaveError::NotOpened;
    bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0 &&
                   fsync(fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        return SaveError::NotWritten;
    }
    if (std::rename(temporary.c_str(), name) != 0) {
        std::remove(temporary.c_str());
        return SaveError::NotOpened;
    }
    return SaveError::None;
}

void StdFileSystem::RemoveLeftovers(const char* name) { std::remove(TemporaryNameFor(name).c_str()); }
#endif

std::unique_ptr<RecordFile> OpenForReading(FileSystem& files, const char* name, OpenWait wait) {
    std::unique_ptr<RecordFile> file = files.OpenForReading(name);
    if (wait != OpenWait::AtStartUp) return file;
    for (int retry = 0; !file && retry < kStartUpRetries && !files.Missing(name); ++retry) {
        files.WaitBeforeRetry(kStartUpRetryPauseMs);
        file = files.OpenForReading(name);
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

}  // namespace suite
