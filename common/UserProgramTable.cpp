#include "common/UserProgramTable.h"

#include <algorithm>

namespace suite {

void UserProgramLineSplitter::EndLine() {
    if (!Overflowed()) {
        if (tooLong_) current_.clear();
        keptChars_ += current_.size();
        lines_.lines.push_back(std::move(current_));
    }
    current_.clear();
    crRun_ = 0;
    tooLong_ = false;
    pending_ = false;
}

void UserProgramLineSplitter::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (Overflowed()) return;
        if (Full()) {
            lines_.complete = false;  // a line past the last one kept
            return;
        }
        if (c == '\n') {
            EndLine();  // the CRs just before it belong to the line end
            continue;
        }
        pending_ = true;
        if (c == '\r') {
            ++crRun_;
            continue;
        }
        if (tooLong_) continue;
        // The line so far with its inner CRs and this byte.
        const size_t adding = crRun_ + 1;
        if (adding > limits_.lineChars - current_.size()) {
            tooLong_ = true;
            current_.clear();
            crRun_ = 0;
            continue;
        }
        // Whole lines only are kept, and none once the limit is passed.
        if (adding > limits_.chars - keptChars_ - current_.size()) {
            lines_.complete = false;
            current_.clear();
            return;
        }
        current_.append(crRun_, '\r');  // CRs inside the text are text
        crRun_ = 0;
        current_.push_back(c);
    }
}

UserProgramLines UserProgramLineSplitter::Finish() {
    if (pending_ && !Overflowed() && !Full()) EndLine();
    return std::move(lines_);
}

std::string UserProgramFieldOfLine(const std::string& line) {
    if (line.size() > kUserProgramFieldMax) return {};
    return std::string(line.c_str());  // up to the first zero byte
}

UserProgramTable UserProgramTableOfLines(const UserProgramLines& lines) {
    UserProgramTable table;
    size_t line = 0;
    for (UserProgramSlot& slot : table.slots) {
        for (std::string* field : {&slot.filename, &slot.process, &slot.title}) {
            if (line < lines.lines.size()) *field = UserProgramFieldOfLine(lines.lines[line]);
            ++line;
        }
    }
    return table;
}

UserProgramLineSplitter::Limits UserProgramReader::ReaderLimits() {
    UserProgramLineSplitter::Limits limits;
    limits.lines = kUserProgramSlots * kUserProgramFieldsPerSlot;
    limits.chars = SIZE_MAX;  // bounded by the lines and their length
    limits.lineChars = kUserProgramFieldMax;
    return limits;
}

UserProgramTable ParseUserPrograms(std::string_view text) {
    UserProgramReader reader;
    reader.Feed(text);
    return reader.Finish();
}

bool FeedUserProgramFile(RecordFile& file, const std::function<bool(std::string_view)>& feed) {
    std::array<uint8_t, 4096> buffer;
    for (size_t total = 0; total < kUserProgramFileMax;) {
        const size_t got = file.Read(buffer.data(), std::min(buffer.size(), kUserProgramFileMax - total));
        if (got == 0) break;
        if (!feed(std::string_view(reinterpret_cast<const char*>(buffer.data()), got))) return true;
        total += got;
    }
    return !file.Failed();
}

bool LoadUserProgramFile(FileSystem& files, const char* name, UserProgramTable& table) {
    table = UserProgramTable{};
    const std::unique_ptr<RecordFile> file = files.OpenForReading(name);
    if (!file) return false;
    UserProgramReader reader;
    const bool whole = FeedUserProgramFile(*file, [&reader](std::string_view bytes) {
        reader.Feed(bytes);
        return !reader.Full();
    });
    if (whole) table = reader.Finish();
    return whole;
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
