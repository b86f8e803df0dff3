// The input of the data-file fuzz targets: the first byte says how the file
// behaves under the program, the rest is the file. Bits 0-3: how many opens
// fail at start-up, as if another program held the file (more than the
// start-up retries: the program starts without it); bits 4-6: reads give at
// most 2^n - 1 bytes at a time (0: as many as asked); bit 7: the file is
// still held at the first save.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/RecordFile.h"
#include "tests/support/MemoryFileSystem.h"

#define FUZZ_CHECK(cond)      \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

namespace fuzz {

struct FileFuzzInput {
    int heldAtStartUp = 0;
    size_t readPiece = 0;
    bool heldAtFirstSave = false;
    std::vector<uint8_t> file;

    // Read within the start-up's wait, or missed.
    bool ReadAtStartUp() const { return heldAtStartUp <= suite::kStartUpRetries; }
    // A file that exists while the program starts without it.
    bool Awaited() const { return !ReadAtStartUp(); }
};

inline FileFuzzInput ParseFileFuzzInput(const uint8_t* data, size_t size) {
    FileFuzzInput in;
    if (size == 0) return in;
    in.heldAtStartUp = data[0] & 0x0F;
    const int pieceBits = (data[0] >> 4) & 0x07;
    in.readPiece = pieceBits == 0 ? 0 : (size_t{1} << pieceBits) - 1;
    in.heldAtFirstSave = (data[0] & 0x80) != 0;
    in.file.assign(data + 1, data + size);
    return in;
}

// A memory file system holding `name` as the input says.
inline void PutFile(tavtest::MemoryFileSystem& files, const char* name, const FileFuzzInput& in) {
    files.files[name] = in.file;
    files.held[name] = in.heldAtStartUp;
    files.readPiece = in.readPiece;
}

}  // namespace fuzz
