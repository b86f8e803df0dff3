#include "fnkeys/UserProgramStore.h"

#include <cstdio>
#include <string>

namespace fnkeys {

void UserProgramStore::Load(suite::UserProgramTable& table) const {
    if (suite::LoadUserProgramFile(path_, table)) return;
    table = suite::UserProgramTable{};
    Save(table);
}

bool UserProgramStore::Save(const suite::UserProgramTable& table) const {
    std::FILE* file = std::fopen(path_, "wb");
    if (!file) return false;
    const std::string text = suite::FormatUserPrograms(table);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace fnkeys
