#include "common/UserProgramTable.h"

namespace suite {

std::string& UserProgramReader::Field(int line) {
    UserProgramSlot& slot = table_.slots[static_cast<size_t>(line / kUserProgramFieldsPerSlot)];
    switch (line % kUserProgramFieldsPerSlot) {
    case 0:
        return slot.filename;
    case 1:
        return slot.process;
    default:
        return slot.title;
    }
}

void UserProgramReader::EndLine() {
    if (!Full()) {
        std::string& field = Field(line_);
        if (tooLong_) {
            field.clear();
        } else {
            field.assign(current_.c_str());  // up to the first zero byte
        }
        ++line_;
    }
    current_.clear();
    crRun_ = 0;
    tooLong_ = false;
    pending_ = false;
}

void UserProgramReader::Append(size_t count, char c) {
    if (tooLong_) return;
    if (count > kUserProgramFieldMax - current_.size()) {
        tooLong_ = true;
        current_.clear();
        return;
    }
    current_.append(count, c);
}

void UserProgramReader::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (Full()) return;
        if (c == '\n') {
            EndLine();  // the CRs just before it belong to the line end
            continue;
        }
        pending_ = true;
        if (c == '\r') {
            ++crRun_;
            continue;
        }
        if (crRun_ > 0) {
            Append(crRun_, '\r');  // CRs inside the text are text
            crRun_ = 0;
        }
        Append(1, c);
    }
}

UserProgramTable UserProgramReader::Finish() {
    if (pending_) EndLine();
    return table_;
}

UserProgramTable ParseUserPrograms(std::string_view text) {
    UserProgramReader reader;
    reader.Feed(text);
    return reader.Finish();
}

UserProgramTable ReadUserPrograms(const std::function<size_t(char*, size_t)>& read) {
    UserProgramReader reader;
    char buffer[4096];
    while (!reader.Full()) {
        const size_t got = read(buffer, sizeof buffer);
        if (got == 0) break;
        reader.Feed(std::string_view(buffer, got));
    }
    return reader.Finish();
}

UserProgramTable ReadUserPrograms(std::FILE* file) {
    return ReadUserPrograms([file](char* data, size_t size) { return std::fread(data, 1, size, file); });
}

bool LoadUserProgramFile(const char* path, UserProgramTable& table) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        table = UserProgramTable{};
        return false;
    }
    table = ReadUserPrograms(file);
    std::fclose(file);
    return true;
}

std::string StorableUserProgramField(std::string_view text) {
    const size_t end = text.find_first_of(std::string_view("\n\0", 2));
    if (end != std::string_view::npos) text = text.substr(0, end);
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kUserProgramFieldMax) return {};
    return std::string(text);
}

std::string FormatUserPrograms(const UserProgramTable& table) {
    std::string text;
    for (const UserProgramSlot& slot : table.slots) {
        for (const std::string* field : {&slot.filename, &slot.process, &slot.title}) {
            text += StorableUserProgramField(*field);
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace suite
