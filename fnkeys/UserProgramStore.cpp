#include "fnkeys/UserProgramStore.h"

#include <string>

namespace fnkeys {

void UserProgramStore::Load(suite::UserProgramTable& table) const {
    if (const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "rb")) {
        table = suite::ReadUserPrograms([&file](char* data, size_t size) {
            return file->Read(reinterpret_cast<uint8_t*>(data), size);
        });
        return;
    }
    table = suite::UserProgramTable{};
    Save(table);
}

bool UserProgramStore::Save(const suite::UserProgramTable& table) const {
    const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "wb");
    if (!file) return false;
    const std::string text = suite::FormatUserPrograms(table);
    return file->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace fnkeys
