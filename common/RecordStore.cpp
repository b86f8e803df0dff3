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

SaveError RecordStore::LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, bool& filled) {
    std::unique_ptr<RecordFile> file = files_.Open(name_, "rb");
    filled = file != nullptr || files_.Missing(name_);
    if (!filled) {
        unreadSinceStart_ = !everRead_;
        return SaveError::None;
    }
    everRead_ = true;
    unreadSinceStart_ = false;
    if (file && file->Read(record, size) == size && size >= 4 && FirstWord(record) == magic_)
        return SaveError::None;
    file.reset();
    std::copy(fallback, fallback + size, record);
    if (std::unique_ptr<RecordFile> fresh = files_.Open(name_, "wb")) {
        if (!fresh->Write(record, size)) return SaveError::DefaultNotWritten;
    }
    return SaveError::None;
}

SaveError RecordStore::SaveBytes(const uint8_t* record, size_t size, bool toDisk) {
    if (unreadSinceStart_) return SaveError::NotOpened;
    std::unique_ptr<RecordFile> file = files_.Open(name_, "r+b");
    if (!file) file = files_.Open(name_, "wb");
    if (!file) return SaveError::NotOpened;
    const bool written = file->Write(record, size) && (!toDisk || file->Commit());
    return written ? SaveError::None : SaveError::NotWritten;
}

}  // namespace suite
