#include "fnkeys/UserProgramStore.h"

#include <string>

namespace fnkeys {

void UserProgramStore::Load(suite::UserProgramTable& table) {
    if (const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "rb")) {
        table = suite::ReadUserPrograms([&file](char* data, size_t size) {
            return file->Read(reinterpret_cast<uint8_t*>(data), size);
        });
        unreadSinceStart_ = false;
        return;
    }
    table = suite::UserProgramTable{};
    if (!files_.Missing(name_)) {
        // Held by another program or not readable now: not a missing file.
        unreadSinceStart_ = true;
        return;
    }
    unreadSinceStart_ = false;
    Save(table);
}

bool UserProgramStore::Save(const suite::UserProgramTable& table) const {
    // Written whole, so a file never read would lose the slots it holds.
    if (unreadSinceStart_) return false;
    const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "wb");
    if (!file) return false;
    const std::string text = suite::FormatUserPrograms(table);
    return file->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace fnkeys
