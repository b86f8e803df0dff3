#include "fnkeys/UserProgramStore.h"

#include <array>
#include <string>

namespace fnkeys {

namespace {

// The fields of `table` that still hold what was read before (`before`)
// take the file's values.
void TakeUnchangedFromFile(suite::UserProgramTable& table, const suite::UserProgramTable& before,
                           const suite::UserProgramTable& file) {
    for (size_t s = 0; s < table.slots.size(); ++s) {
        suite::UserProgramSlot& now = table.slots[s];
        const suite::UserProgramSlot& was = before.slots[s];
        const suite::UserProgramSlot& found = file.slots[s];
        if (now.filename == was.filename) now.filename = found.filename;
        if (now.process == was.process) now.process = found.process;
        if (now.title == was.title) now.title = found.title;
    }
}

}  // namespace

// One pass feeds both the shared reader (what the programs show and run)
// and the line splitter (what is written back); it stops early only once
// neither needs more, and at the most any program reads.
bool UserProgramStore::ReadAll(suite::RecordFile& file) {
    suite::UserProgramReader reader;
    suite::UserProgramLineSplitter splitter;
    const bool whole = suite::FeedUserProgramFile(file, [&](std::string_view bytes) {
        reader.Feed(bytes);
        splitter.Feed(bytes);
        return !(reader.Full() && splitter.Overflowed());
    });
    if (!whole) return false;
    stored_ = reader.Finish();
    kept_ = splitter.Finish();
    return true;
}

void UserProgramStore::Load(suite::UserProgramTable& table) {
    files_.RemoveLeftovers(name_);
    const std::unique_ptr<suite::RecordFile> file =
        suite::OpenForReading(files_, name_, suite::OpenWait::AtStartUp);
    if (file && ReadAll(*file)) {
        state_ = suite::FileState::Current;
        table = stored_;
        return;
    }
    stored_ = suite::UserProgramTable{};
    kept_ = suite::UserProgramLines{};
    table = stored_;
    // Held by another program or not readable now: not a missing file.
    if (file || !files_.Missing(name_)) {
        state_ = suite::FileState::Waiting;
        return;
    }
    Save(table);
}

bool UserProgramStore::KeepWhole() {
    const std::unique_ptr<suite::RecordFile> from = files_.OpenForReading(name_);
    if (!from) return false;
    std::string bytes;
    if (!suite::FeedUserProgramFile(*from, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        }))
        return false;
    const std::string badName = std::string(name_) + ".bad";
    return files_.ReplaceWhole(badName.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ==
           suite::SaveError::None;
}

suite::StoreResult UserProgramStore::CatchUp(suite::UserProgramTable& table) {
    suite::StoreResult result;
    if (state_ != suite::FileState::Waiting) return result;
    const std::unique_ptr<suite::RecordFile> file = files_.OpenForReading(name_);
    if (file) {
        const suite::UserProgramTable before = stored_;
        if (!ReadAll(*file)) return result;
        TakeUnchangedFromFile(table, before, stored_);
        result.filled = true;
    } else if (!files_.Missing(name_)) {
        return result;
    }
    state_ = suite::FileState::Current;
    result.caughtUp = true;
    return result;
}

suite::StoreResult UserProgramStore::Save(suite::UserProgramTable& table) {
    suite::StoreResult result;
    if (state_ == suite::FileState::Waiting) {
        // Written whole, so a file never read would lose the slots it holds.
        result = CatchUp(table);
        if (!result.caughtUp) {
            result.error = suite::SaveError::NotOpened;
            return result;
        }
    }
    // The lines past what is kept would be lost: a copy of them first.
    if (!kept_.complete && !KeepWhole()) {
        result.error = suite::SaveError::NotWritten;
        return result;
    }
    const std::vector<std::string> lines = suite::UserProgramLinesFor(table, stored_, kept_);
    const std::string text = suite::JoinUserProgramLines(lines);
    result.error = files_.ReplaceWhole(name_, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (result.error != suite::SaveError::None) {
        state_ = suite::FileState::Behind;
        return result;
    }
    state_ = suite::FileState::Current;
    stored_ = suite::ParseUserPrograms(text);
    kept_ = suite::UserProgramLines{lines, true};
    return result;
}

}  // namespace fnkeys
