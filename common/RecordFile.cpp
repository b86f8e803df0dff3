#include "common/RecordFile.h"

#include <cstdio>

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

private:
    std::FILE* file_;
};

}  // namespace

std::unique_ptr<RecordFile> StdFileSystem::Open(const char* name, const char* mode) {
    std::FILE* file = std::fopen(name, mode);
    if (!file) return nullptr;
    return std::make_unique<StdRecordFile>(file);
}

}  // namespace suite
