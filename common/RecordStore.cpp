#include "common/RecordStore.h"

#include <algorithm>
#include <array>

namespace suite {

namespace {
// The most of a record file read: a damaged file bigger than this is no
// record gone wrong but some other file (or a device), and only its start
// is kept; a good one keeps this much past its record.
constexpr size_t kReadMax = 1u << 20;

// The file's bytes up to `max`, read in pieces so a small file costs little;
// false when a read failed.
bool ReadUpTo(RecordFile& file, size_t max, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::array<uint8_t, 4096> piece;
    while (bytes.size() < max) {
        const size_t got = file.Read(piece.data(), std::min(piece.size(), max - bytes.size()));
        if (got == 0) break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return !file.Failed();
}

uint32_t FirstWord(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

RecordStore::Found RecordStore::ReadRecord(uint8_t* record, size_t size, OpenWait wait) {
    if (state_ == FileState::NotLoaded) files_.RemoveLeftovers(name_);
    std::unique_ptr<RecordFile> file = OpenForReading(files_, name_, wait);
    if (!file) return files_.Missing(name_) ? Found::Missing : Found::Unreadable;
    std::vector<uint8_t> bytes;
    // What was read is not the whole file: nothing can be told of it.
    if (!ReadUpTo(*file, std::max(size, kReadMax), bytes)) return Found::Unreadable;
    if (bytes.size() >= size && size >= 4 && FirstWord(bytes.data()) == magic_) {
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), record);
        tail_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end());
        return Found::Good;
    }
    // An empty file holds nothing to recover, and its copy would replace an
    // older one that may.
    if (bytes.empty()) return Found::Damaged;
    const std::string badName = std::string(name_) + ".bad";
    return files_.ReplaceWhole(badName.c_str(), bytes.data(), bytes.size()) == SaveError::None
               ? Found::Damaged
               : Found::DamagedNotKept;
}

SaveError RecordStore::Write(const uint8_t* record, size_t size, bool fresh) {
    // What follows the record now (another program may have written it
    // since the file was read), or else what followed it then; a fresh file
    // is the record alone.
    if (fresh) {
        tail_.clear();
    } else if (std::unique_ptr<RecordFile> file = files_.OpenForReading(name_)) {
        std::vector<uint8_t> now;
        if (ReadUpTo(*file, std::max(size, kReadMax), now))
            tail_.assign(now.begin() + static_cast<std::ptrdiff_t>(std::min(size, now.size())), now.end());
    }
    std::vector<uint8_t> bytes(record, record + size);
    bytes.insert(bytes.end(), tail_.begin(), tail_.end());
    const SaveError error = files_.ReplaceWhole(name_, bytes.data(), bytes.size());
    state_ = error == SaveError::None ? FileState::Current : FileState::Behind;
    return error;
}

StoreResult RecordStore::LoadBytes(const uint8_t* fallback, uint8_t* record, size_t size, OpenWait wait) {
    StoreResult result;
    const FileState before = state_;
    const Found found = ReadRecord(record, size, wait);
    switch (found) {
    case Found::Unreadable:
        if (before == FileState::NotLoaded) state_ = FileState::Waiting;
        return result;
    case Found::DamagedNotKept:
        // The only copy of what the file held: left alone until a copy can
        // be made. The program runs on the defaults meanwhile, or on the
        // values it already holds.
        if (before == FileState::NotLoaded) {
            std::copy(fallback, fallback + size, record);
            result.filled = true;
        }
        state_ = FileState::Waiting;
        result.error = SaveError::DefaultNotWritten;
        return result;
    case Found::Good:
        state_ = FileState::Current;
        break;
    case Found::Missing:
    case Found::Damaged: {
        std::copy(fallback, fallback + size, record);
        const SaveError written = Write(fallback, size, true);
        // A file that cannot be created at all is passed over silently.
        if (written == SaveError::NotWritten) result.error = SaveError::DefaultNotWritten;
        break;
    }
    }
    result.filled = true;
    result.caughtUp = before == FileState::Waiting;
    return result;
}

StoreResult RecordStore::CatchUpBytes(uint8_t* read, size_t size) {
    StoreResult result;
    if (state_ != FileState::Waiting) return result;
    switch (ReadRecord(read, size, OpenWait::No)) {
    case Found::Unreadable:
    case Found::DamagedNotKept:
        return result;
    case Found::Good:
        result.filled = true;
        break;
    case Found::Missing:
    case Found::Damaged:
        // Nothing of the user's to take: the values held are written.
        freshFile_ = true;
        break;
    }
    state_ = FileState::Current;
    result.caughtUp = true;
    return result;
}

StoreResult RecordStore::SaveBytes(const uint8_t* record, uint8_t* read, size_t size) {
    StoreResult result;
    if (state_ == FileState::Waiting) {
        result = CatchUpBytes(read, size);
        if (!result.caughtUp) {
            result.error = SaveError::NotOpened;
            return result;
        }
        if (result.filled) return result;
    }
    result.error = Write(record, size, freshFile_);
    freshFile_ = false;
    return result;
}

}  // namespace suite
