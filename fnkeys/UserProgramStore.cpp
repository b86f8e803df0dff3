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
void UserProgramStore::ReadAll(suite::RecordFile& file) {
    suite::UserProgramReader reader;
    suite::UserProgramLineSplitter splitter;
    std::array<char, 4096> buffer;
    for (size_t total = 0; !(reader.Full() && splitter.Overflowed()) && total < suite::kUserProgramFileMax;) {
        const size_t got = file.Read(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
        if (got == 0) break;
        const std::string_view bytes(buffer.data(), got);
        reader.Feed(bytes);
        splitter.Feed(bytes);
        total += got;
    }
    stored_ = reader.Finish();
    kept_ = splitter.Finish();
}

void UserProgramStore::Load(suite::UserProgramTable& table) {
    if (const std::unique_ptr<suite::RecordFile> file =
            suite::OpenForReading(files_, name_, suite::OpenWait::AtStartUp)) {
        ReadAll(*file);
        awaitingRead_ = false;
        table = stored_;
        return;
    }
    stored_ = suite::UserProgramTable{};
    kept_ = suite::UserProgramLines{};
    table = stored_;
    // Held by another program or not readable now: not a missing file.
    awaitingRead_ = !files_.Missing(name_);
    if (!awaitingRead_) Save(table);
}

void UserProgramStore::KeepWhole() {
    const std::string badName = std::string(name_) + ".bad";
    const std::unique_ptr<suite::RecordFile> from = files_.Open(name_, "rb");
    if (!from) return;
    if (const std::unique_ptr<suite::RecordFile> to = files_.Open(badName.c_str(), "wb"))
        suite::CopyRest(*from, *to, suite::kUserProgramFileMax);
}

suite::StoreResult UserProgramStore::Save(suite::UserProgramTable& table) {
    suite::StoreResult result;
    if (awaitingRead_) {
        // Written whole, so a file never read would lose the slots it holds.
        if (const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "rb")) {
            const suite::UserProgramTable before = stored_;
            ReadAll(*file);
            TakeUnchangedFromFile(table, before, stored_);
            result.filled = true;
            result.caughtUp = true;
        } else if (!files_.Missing(name_)) {
            result.error = suite::SaveError::NotOpened;
            return result;
        }
        awaitingRead_ = false;
    }
    if (!kept_.complete) KeepWhole();
    const std::vector<std::string> lines = suite::UserProgramLinesFor(table, stored_, kept_);
    const std::string text = suite::JoinUserProgramLines(lines);
    const std::unique_ptr<suite::RecordFile> file = files_.Open(name_, "wb");
    if (!file) {
        result.error = suite::SaveError::NotOpened;
        return result;
    }
    if (!file->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        result.error = suite::SaveError::NotWritten;
        return result;
    }
    stored_ = suite::ParseUserPrograms(text);
    kept_ = suite::UserProgramLines{lines, true};
    return result;
}

}  // namespace fnkeys
