#include "common/RecordStore.h"

#include <algorithm>
#include <vector>

namespace suite {

namespace {
// A damaged record file bigger than this is no record gone wrong but some
// other file (or a device); its start is kept.
constexpr size_t kDamagedCopyMax = 1u << 20;

uint32_t FirstWord(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

RecordStore::Found RecordStore::ReadRecord(uint8_t* record, size_t size, OpenWait wait) {
    std::unique_ptr<RecordFile> file = OpenForReading(files_, name_, wait);
    if (!file) return files_.Missing(name_) ? Found::Missing : Found::Unreadable;
    std::vector<uint8_t> bytes(size);
    const size_t got = ReadFully(*file, bytes.data(), size);
    if (got == size && size >= 4 && FirstWord(bytes.data()) == magic_) {
        std::copy(bytes.begin(), bytes.end(), record);
        return Found::Good;
    }
    KeepDamaged(bytes.data(), got, *file);
    return Found::Damaged;
}

// An empty file holds nothing to recover, and its copy would replace an
// older one that may.
void RecordStore::KeepDamaged(const uint8_t* head, size_t count, RecordFile& rest) {
    if (count == 0) return;
    const std::string badName = std::string(name_) + ".bad";
    if (std::unique_ptr<RecordFile> bad = files_.Open(badName.c_str(), "wb")) {
        if (bad->Write(head, count)) CopyRest(rest, *bad, kDamagedCopyMax - std::min(count, kDamagedCopyMax));
    }
}

SaveError RecordStore::WriteFresh(const uint8_t* fallback, size_t size) {
    std::unique_ptr<RecordFile> fresh = files_.Open(name_, "wb");
    if (fresh && !fresh->Write(fallback, size)) return SaveError::DefaultNotWritten;
    return SaveError::None;
}

SaveError RecordStore::WriteRecord(const uint8_t* record, size_t size, bool toDisk) {
    std::unique_ptr<RecordFile> file = files_.Open(name_, "r+b");
    if (!file) file = files_.Open(name_, "wb");
    if (!file) return SaveError::NotOpened;
    const bool written = file->Write(record, size) && (!toDisk || file->Commit());
    return written ? SaveError::None : SaveError::NotWritten;
}

StoreResult RecordStore::LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, OpenWait wait) {
    StoreResult result;
    const Found found = ReadRecord(record, size, wait);
    if (found == Found::Unreadable) {
        if (!everRead_) awaitingRead_ = true;
        return result;
    }
    result.filled = true;
    result.caughtUp = awaitingRead_;
    everRead_ = true;
    awaitingRead_ = false;
    behind_ = false;
    if (found != Found::Good) {
        std::copy(fallback, fallback + size, record);
        result.error = WriteFresh(fallback, size);
    }
    return result;
}

StoreResult RecordStore::SaveBytes(const uint8_t* record, uint8_t* read, size_t size, bool toDisk) {
    StoreResult result;
    if (awaitingRead_) {
        const Found found = ReadRecord(read, size, OpenWait::No);
        if (found == Found::Unreadable) {
            result.error = SaveError::NotOpened;
            return result;
        }
        awaitingRead_ = false;
        everRead_ = true;
        if (found == Found::Good) {
            result.filled = true;
            result.caughtUp = true;
            return result;
        }
        // Gone, or damaged and kept: nothing of the user's to take, and the
        // values held (the defaults and this run's changes) are written.
    }
    result.error = WriteRecord(record, size, toDisk);
    behind_ = result.error != SaveError::None;
    return result;
}

}  // namespace suite
