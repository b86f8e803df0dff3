// Arbitrary bytes as "TavFn.dat", held by another program for a number of
// opens at start-up and read in pieces (tests/fuzz/support/
// FileFuzzInput.h), through the chunked readers of both programs and
// TavFn's load and save: the panel's reader and TavFn's give what the
// shared rules give for the whole text at once, every field obeys the line
// rule, the lines TavFn keeps give the same fields, and after OK on one
// slot the file still gives every other field it gave, in CR LF lines, with
// the lines past the fifteenth kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/UserProgramTable.h"
#include "fnkeys/UserProgramStore.h"
#include "tests/fuzz/support/FileFuzzInput.h"
#include "tests/support/UserProgramFieldOfLine.h"

namespace {

constexpr const char* kName = "TavFn.dat";

using Table = suite::UserProgramTable;

std::vector<const std::string*> Fields(const Table& t) {
    std::vector<const std::string*> f;
    for (const suite::UserProgramSlot& s : t.slots) f.insert(f.end(), {&s.filename, &s.process, &s.title});
    return f;
}

bool SameTable(const Table& a, const Table& b) {
    const auto fa = Fields(a);
    const auto fb = Fields(b);
    for (size_t i = 0; i < fa.size(); ++i)
        if (*fa[i] != *fb[i]) return false;
    return true;
}

void CheckLineRule(const Table& t) {
    for (const std::string* field : Fields(t)) {
        FUZZ_CHECK(field->size() <= suite::kUserProgramFieldMax);
        FUZZ_CHECK(field->find('\n') == std::string::npos);
        FUZZ_CHECK(field->find('\0') == std::string::npos);
    }
}

std::string TextOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FileFuzzInput in = fuzz::ParseFileFuzzInput(data, size);
    const std::string text = TextOf(in.file);
    const Table whole = suite::ParseUserPrograms(text);
    CheckLineRule(whole);

    // The lines as the file holds them give the readers' fields.
    suite::UserProgramLineSplitter splitter;
    splitter.Feed(text);
    const suite::UserProgramLines lines = splitter.Finish();
    FUZZ_CHECK(lines.complete);
    {
        const auto fields = Fields(whole);
        for (size_t i = 0; i < fields.size(); ++i)
            FUZZ_CHECK(*fields[i] == (i < lines.lines.size() ? tavtest::UserProgramFieldOfLine(lines.lines[i]) : ""));
    }

    // The panel's reader, through the file seam, in pieces.
    tavtest::MemoryFileSystem panelFiles;
    panelFiles.files[kName] = in.file;
    panelFiles.readPiece = in.readPiece;
    Table panelTable;
    FUZZ_CHECK(suite::LoadUserProgramFile(panelFiles, kName, panelTable));
    FUZZ_CHECK(SameTable(panelTable, whole));

    // TavFn: start-up, then OK on one slot.
    tavtest::MemoryFileSystem files;
    fuzz::PutFile(files, kName, in);
    fnkeys::UserProgramStore store(files);
    Table table;
    store.Load(table);
    FUZZ_CHECK(SameTable(table, in.ReadAtStartUp() ? whole : Table{}));
    FUZZ_CHECK(SameTable(store.stored(), table));
    FUZZ_CHECK(files.files[kName] == in.file);
    files.readFailsAfter.clear();  // the drive is ready again

    const size_t slot = size % suite::kUserProgramSlots;
    const std::string edited = size % 2 ? std::string("C:\\x y.exe") : text.substr(0, 40);
    table.slots[slot].filename = edited;
    files.held[kName] = in.heldAtFirstSave ? -1 : 0;
    bool caughtUp = false;
    if (in.heldAtFirstSave) {
        const suite::StoreResult held = store.Save(table);
        FUZZ_CHECK(held.error == suite::SaveError::NotOpened);
        FUZZ_CHECK(files.files[kName] == in.file);
        files.held[kName] = 0;
    }
    if (fuzz::ArrangeSaveFailure(files, in)) {
        // Whatever failed, the file is as it was, with no temporary beside,
        // and the labels show what it holds.
        const suite::StoreResult failed = store.Save(table);
        caughtUp = failed.caughtUp;
        FUZZ_CHECK(failed.error != suite::SaveError::None);
        FUZZ_CHECK(files.files[kName] == in.file);
        FUZZ_CHECK(files.NoTemporaryFiles());
        FUZZ_CHECK(SameTable(store.stored(), in.Awaited() && !failed.caughtUp ? Table{} : whole));
        fuzz::EndSaveFailure(files);
    }
    const suite::StoreResult saved = store.Save(table);
    caughtUp = caughtUp || saved.caughtUp;
    FUZZ_CHECK(saved.error == suite::SaveError::None);
    FUZZ_CHECK(files.NoTemporaryFiles());
    FUZZ_CHECK(caughtUp == in.Awaited());

    const std::string written = TextOf(files.files[kName]);
    FUZZ_CHECK(written.size() >= 30 && written.compare(written.size() - 2, 2, "\r\n") == 0);
    const Table after = suite::ParseUserPrograms(written);
    CheckLineRule(after);
    // The edit is the slot's new field, unless it is what the file gives, or
    // it left the field as it was shown while the file could not be read
    // (empty): then the file's field stays.
    Table expected = whole;
    const bool keptFromFile = edited == whole.slots[slot].filename || (in.Awaited() && edited.empty());
    if (!keptFromFile) expected.slots[slot].filename = suite::StorableUserProgramField(edited);
    FUZZ_CHECK(SameTable(after, expected));
    FUZZ_CHECK(SameTable(store.stored(), expected));

    // Every line past the fifteenth as it was, each now ended by CR LF.
    suite::UserProgramLineSplitter again;
    again.Feed(written);
    const suite::UserProgramLines writtenLines = again.Finish();
    const size_t extra = lines.lines.size() > 15 ? lines.lines.size() - 15 : 0;
    FUZZ_CHECK(writtenLines.lines.size() == 15 + extra);
    for (size_t i = 15; i < lines.lines.size(); ++i) FUZZ_CHECK(writtenLines.lines[i] == lines.lines[i]);
    std::string crlf;
    for (const std::string& line : writtenLines.lines) crlf += line + "\r\n";
    FUZZ_CHECK(crlf == written);
    return 0;
}
