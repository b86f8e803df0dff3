// A FileMover over a MemoryFileSystem: the file takes the other's place in
// one step, or nothing moves when `fails` is set.
#pragma once
#include <string>

#include "panel/profile/BatteryProfileStore.h"
#include "tests/support/MemoryFileSystem.h"

namespace tavtest {

class MemoryFileMover : public panel::FileMover {
public:
    explicit MemoryFileMover(MemoryFileSystem& files) : files_(files) {}
    bool MoveOver(const char* from, const char* to) override {
        ++moves;
        const auto found = files_.files.find(from);
        if (fails || found == files_.files.end()) return false;
        files_.files[to] = found->second;
        files_.files.erase(from);
        return true;
    }
    bool fails = false;
    int moves = 0;

private:
    MemoryFileSystem& files_;
};

}  // namespace tavtest
