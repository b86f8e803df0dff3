// Files in memory with switches that make each step of a read or a whole-file
// replace fail as a disk would (an open, a read after some bytes, a write
// after some bytes, the flush, the replace itself), or hold a file that
// exists for a number of opens as another program would. Waits are
// recorded, not slept. For tests of the data-file rules.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/RecordFile.h"

namespace tavtest {

class MemoryFileSystem : public suite::FileSystem {
public:
    using Bytes = std::vector<uint8_t>;

    std::map<std::string, Bytes> files;
    bool opensFail = false;              // opens for reading fail
    bool temporaryFails = false;         // the temporary file of a replace cannot be made
    bool writesFail = false;             // the write of a replace fails...
    size_t shortWriteBytes = 0;          // ...after storing this many bytes
    bool commitsFail = false;            // the flush of a replace fails
    bool replaceFails = false;           // the temporary cannot take the file's place
    // The program ends in the middle of a replace: the temporary file stays
    // as far as it was written, and the file itself is not touched.
    bool endDuringReplace = false;
    int commits = 0;                     // replaces whose bytes reached the disk
    std::vector<std::string> opened;     // "rb" and "replace <name>", in order
    // Name -> how many more opens (and replaces) of it fail while it exists,
    // as if another program held it without sharing (-1: every one).
    std::map<std::string, int> held;
    // Name -> a read of it fails once this many bytes were read.
    std::map<std::string, size_t> readFailsAfter;
    std::vector<unsigned> waits;         // WaitBeforeRetry calls, in order
    size_t readPiece = 0;                // a read gives at most this many bytes (0: as asked)
    // Name -> the byte a device of that name gives for ever when read (like
    // /dev/zero); it cannot be replaced.
    std::map<std::string, uint8_t> endless;

    std::unique_ptr<suite::RecordFile> OpenForReading(const char* name) override {
        opened.push_back("rb");
        if (opensFail) return nullptr;
        if (IsHeld(name)) return nullptr;
        const auto device = endless.find(name);
        if (device != endless.end()) return std::make_unique<Endless>(device->second);
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        const auto fails = readFailsAfter.find(name);
        return std::make_unique<File>(*this, found->second, fails == readFailsAfter.end() ? SIZE_MAX : fails->second);
    }
    bool Missing(const char* name) override { return files.find(name) == files.end() && !endless.count(name); }
    void WaitBeforeRetry(unsigned ms) override { waits.push_back(ms); }

    suite::SaveError ReplaceWhole(const char* name, const uint8_t* data, size_t size) override {
        opened.push_back(std::string("replace ") + name);
        const std::string temporary = suite::TemporaryNameFor(name);
        if (temporaryFails) return suite::SaveError::NotOpened;
        const size_t stored = writesFail ? std::min(size, shortWriteBytes) : size;
        files[temporary] = Bytes(data, data + stored);
        if (endDuringReplace) return suite::SaveError::NotWritten;
        if (writesFail || commitsFail) {
            files.erase(temporary);
            return suite::SaveError::NotWritten;
        }
        ++commits;
        if (replaceFails || endless.count(name) || IsHeld(name)) {
            files.erase(temporary);
            return suite::SaveError::NotOpened;
        }
        files[name] = files[temporary];
        files.erase(temporary);
        return suite::SaveError::None;
    }
    void RemoveLeftovers(const char* name) override { files.erase(suite::TemporaryNameFor(name)); }

    // Replaces asked for so far, whatever became of them.
    int Replaces() const {
        return static_cast<int>(std::count_if(opened.begin(), opened.end(),
                                              [](const std::string& m) { return m.rfind("replace ", 0) == 0; }));
    }
    // The file as text; empty when there is none.
    std::string Text(const std::string& name) const {
        const auto found = files.find(name);
        return found == files.end() ? std::string() : std::string(found->second.begin(), found->second.end());
    }
    // No temporary file of a replace is left.
    bool NoTemporaryFiles() const {
        return std::none_of(files.begin(), files.end(), [](const auto& f) {
            const std::string suffix = suite::TemporaryNameFor("");
            return f.first.size() >= suffix.size() &&
                   f.first.compare(f.first.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    }

private:
    class Endless : public suite::RecordFile {
    public:
        explicit Endless(uint8_t byte) : byte_(byte) {}
        size_t Read(uint8_t* data, size_t size) override {
            std::fill(data, data + size, byte_);
            return size;
        }
        bool Failed() const override { return false; }

    private:
        uint8_t byte_;
    };

    bool IsHeld(const std::string& name) {
        const auto found = held.find(name);
        if (found == held.end() || found->second == 0 || files.find(name) == files.end()) return false;
        if (found->second > 0) --found->second;
        return true;
    }

    class File : public suite::RecordFile {
    public:
        File(MemoryFileSystem& owner, const Bytes& bytes, size_t failAfter)
            : owner_(owner), bytes_(bytes), failAfter_(failAfter) {}
        size_t Read(uint8_t* data, size_t size) override {
            if (owner_.readPiece > 0) size = std::min(size, owner_.readPiece);
            size_t n = 0;
            while (n < size && pos_ < bytes_.size()) {
                if (pos_ >= failAfter_) {
                    failed_ = true;
                    break;
                }
                data[n++] = bytes_[pos_++];
            }
            return n;
        }
        bool Failed() const override { return failed_; }

    private:
        MemoryFileSystem& owner_;
        Bytes bytes_;  // as it was opened: a replace while open does not change it
        size_t pos_ = 0;
        size_t failAfter_;
        bool failed_ = false;
    };
};

}  // namespace tavtest
