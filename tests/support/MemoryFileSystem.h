// Files in memory with the C library's mode semantics ("rb" and "r+b" need
// the file, "wb" empties or creates it), and switches that make an open or
// a write fail, or hold a file that exists for a number of opens as another
// program would. Waits are recorded, not slept. For tests of the data-file
// rules.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/RecordFile.h"

namespace tavtest {

class MemoryFileSystem : public suite::FileSystem {
public:
    using Bytes = std::vector<uint8_t>;

    std::map<std::string, Bytes> files;
    std::set<std::string> failingModes;  // opens with these modes fail
    bool writesFail = false;
    size_t shortWriteBytes = 0;          // a failing write still stores this many
    std::vector<std::string> opened;     // modes, in order
    int commits = 0;                     // Commit calls that succeeded
    bool commitsFail = false;
    std::vector<std::string> unexpectedModes;
    // Name -> how many more opens of it fail in any mode while it exists, as
    // if another program held it without sharing (-1: every open).
    std::map<std::string, int> held;
    std::vector<unsigned> waits;         // WaitBeforeRetry calls, in order
    size_t readPiece = 0;                // a read gives at most this many bytes (0: as asked)
    // Name -> the byte a device of that name gives for ever when read (like
    // /dev/zero); writes to it fail.
    std::map<std::string, uint8_t> endless;

    std::unique_ptr<suite::RecordFile> Open(const char* name, const char* mode) override {
        opened.push_back(mode);
        const std::string m = mode;
        if (failingModes.count(m)) return nullptr;
        if (IsHeld(name)) return nullptr;
        const auto device = endless.find(name);
        if (device != endless.end()) return std::make_unique<Endless>(device->second);
        if (m == "rb" || m == "r+b") {
            if (files.find(name) == files.end()) return nullptr;
        } else if (m == "wb") {
            files[name].clear();
        } else {
            unexpectedModes.push_back(m);
            return nullptr;
        }
        return std::make_unique<File>(*this, files[name]);
    }
    bool Missing(const char* name) override { return files.find(name) == files.end() && !endless.count(name); }
    void WaitBeforeRetry(unsigned ms) override { waits.push_back(ms); }

    // The file as text; empty when there is none.
    std::string Text(const std::string& name) const {
        const auto found = files.find(name);
        return found == files.end() ? std::string() : std::string(found->second.begin(), found->second.end());
    }

private:
    class Endless : public suite::RecordFile {
    public:
        explicit Endless(uint8_t byte) : byte_(byte) {}
        size_t Read(uint8_t* data, size_t size) override {
            std::fill(data, data + size, byte_);
            return size;
        }
        bool Write(const uint8_t*, size_t) override { return false; }
        bool Commit() override { return false; }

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
        File(MemoryFileSystem& owner, Bytes& bytes) : owner_(owner), bytes_(bytes) {}
        size_t Read(uint8_t* data, size_t size) override {
            if (owner_.readPiece > 0) size = std::min(size, owner_.readPiece);
            size_t n = 0;
            while (n < size && pos_ < bytes_.size()) data[n++] = bytes_[pos_++];
            return n;
        }
        bool Write(const uint8_t* data, size_t size) override {
            const size_t n = owner_.writesFail ? std::min(size, owner_.shortWriteBytes) : size;
            for (size_t i = 0; i < n; ++i, ++pos_) {
                if (pos_ < bytes_.size())
                    bytes_[pos_] = data[i];
                else
                    bytes_.push_back(data[i]);
            }
            return !owner_.writesFail;
        }
        bool Commit() override {
            if (owner_.commitsFail) return false;
            ++owner_.commits;
            return true;
        }

    private:
        MemoryFileSystem& owner_;
        Bytes& bytes_;
        size_t pos_ = 0;
    };
};

}  // namespace tavtest
