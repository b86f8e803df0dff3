#include "common/RecordStore.h"

#include <algorithm>

namespace suite {

namespace {
uint32_t FirstWord(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

const char* SaveErrorText(SaveError error) {
    switch (error) {
    case SaveError::DefaultNotWritten:
        return "Error :: Can not save data (1)";
    case SaveError::NotWritten:
        return "Error :: Can not save data (2)";
    case SaveError::NotOpened:
        return "Error :: Can not save data (3)";
    case SaveError::None:
        break;
    }
    return nullptr;
}

SaveError LoadRecordBytes(FileSystem& files, const char* name, uint32_t magic,
                          const uint8_t* fallback, uint8_t* record, size_t size) {
    bool good = false;
    if (std::unique_ptr<RecordFile> file = files.Open(name, "rb")) {
        good = file->Read(record, size) == size && size >= 4 && FirstWord(record) == magic;
    }
    if (good) return SaveError::None;
    std::copy(fallback, fallback + size, record);
    if (std::unique_ptr<RecordFile> file = files.Open(name, "wb")) {
        if (!file->Write(record, size)) return SaveError::DefaultNotWritten;
    }
    return SaveError::None;
}

SaveError SaveRecordBytes(FileSystem& files, const char* name, const uint8_t* record, size_t size,
                          bool toDisk) {
    std::unique_ptr<RecordFile> file = files.Open(name, "r+b");
    if (!file) file = files.Open(name, "wb");
    if (!file) return SaveError::NotOpened;
    const bool written = file->Write(record, size) && (!toDisk || file->Commit());
    return written ? SaveError::None : SaveError::NotWritten;
}

}  // namespace suite
