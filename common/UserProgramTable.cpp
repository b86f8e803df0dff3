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
    for (size_t total = 0; !reader.Full() && total < kUserProgramFileMax;) {
        const size_t got = read(buffer, sizeof buffer);
        if (got == 0) break;
        reader.Feed(std::string_view(buffer, got));
        total += got;
    }
    return reader.Finish();
}

bool LoadUserProgramFile(FileSystem& files, const char* name, UserProgramTable& table) {
    const std::unique_ptr<RecordFile> file = files.Open(name, "rb");
    if (!file) {
        table = UserProgramTable{};
        return false;
    }
    table = ReadUserPrograms([&file](char* data, size_t size) {
        return file->Read(reinterpret_cast<uint8_t*>(data), size);
    });
    return true;
}

void UserProgramLineSplitter::EndLine() {
    if (lines_.lines.size() >= kUserProgramKeptLinesMax) lines_.complete = false;
    if (!Overflowed()) {
        keptBytes_ += current_.size();
        lines_.lines.push_back(std::move(current_));
    }
    current_.clear();
    crRun_ = 0;
    pending_ = false;
}

void UserProgramLineSplitter::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (Overflowed()) return;
        if (c == '\n') {
            EndLine();
            continue;
        }
        pending_ = true;
        if (c == '\r') {
            ++crRun_;
            continue;
        }
        // The line so far with its inner CRs and this byte; whole lines only
        // are kept, and none once the limit is passed.
        if (crRun_ + 1 > kUserProgramKeptMax - keptBytes_ - current_.size()) {
            lines_.complete = false;
            current_.clear();
            return;
        }
        current_.append(crRun_, '\r');
        crRun_ = 0;
        current_.push_back(c);
    }
}

UserProgramLines UserProgramLineSplitter::Finish() {
    if (pending_) EndLine();
    return std::move(lines_);
}

std::string StorableUserProgramField(std::string_view text) {
    const size_t end = text.find_first_of(std::string_view("\n\0", 2));
    if (end != std::string_view::npos) text = text.substr(0, end);
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kUserProgramFieldMax) return {};
    return std::string(text);
}

std::vector<std::string> UserProgramLinesFor(const UserProgramTable& table, const UserProgramTable& read,
                                             const UserProgramLines& kept) {
    std::vector<std::string> lines;
    for (size_t s = 0; s < table.slots.size(); ++s) {
        const UserProgramSlot& now = table.slots[s];
        const UserProgramSlot& was = read.slots[s];
        const std::pair<const std::string*, const std::string*> fields[] = {
            {&now.filename, &was.filename}, {&now.process, &was.process}, {&now.title, &was.title}};
        for (const auto& field : fields) {
            const size_t line = lines.size();
            const bool unchanged = *field.first == *field.second;
            lines.push_back(unchanged && line < kept.lines.size() ? kept.lines[line]
                                                                  : StorableUserProgramField(*field.first));
        }
    }
    for (size_t line = lines.size(); line < kept.lines.size(); ++line) lines.push_back(kept.lines[line]);
    return lines;
}

std::string JoinUserProgramLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace suite
