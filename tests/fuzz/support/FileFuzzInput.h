// The input of the data-file fuzz targets: the first two bytes say how the
// file and the disk behave under the program, the rest is the file.
// First byte: bits 0-3: how many opens fail at start-up, as if another
// program held the file (more than the start-up retries: the program starts
// without it); bits 4-6: reads give at most 2^n - 1 bytes at a time (0: as
// many as asked); bit 7: the file is still held at the first save.
// Second byte: bits 0-1: how the first save that writes fails (0: it does
// not; 1: the disk is full after `failAfter` bytes; 2: the flush fails; 3:
// the replace is refused); bits 2-6: failAfter / 3; bit 7: at start-up a
// read fails after `failAfter` bytes (a drive not ready).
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
    int saveFailure = 0;
    size_t failAfter = 0;
    bool readFailsAtStartUp = false;
    std::vector<uint8_t> file;

    // The start-up's read meets the failing read.
    bool ReadFails() const { return readFailsAtStartUp && failAfter < file.size(); }
    // Read within the start-up's wait, or missed.
    bool ReadAtStartUp() const { return heldAtStartUp <= suite::kStartUpRetries && !ReadFails(); }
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
    if (size == 1) return in;
    in.saveFailure = data[1] & 0x03;
    in.failAfter = static_cast<size_t>((data[1] >> 2) & 0x1F) * 3;
    in.readFailsAtStartUp = (data[1] & 0x80) != 0;
    in.file.assign(data + 2, data + size);
    return in;
}

// Makes the next replace fail as the input says; false when it does not.
inline bool ArrangeSaveFailure(tavtest::MemoryFileSystem& files, const FileFuzzInput& in) {
    files.writesFail = in.saveFailure == 1;
    files.shortWriteBytes = in.failAfter;
    files.commitsFail = in.saveFailure == 2;
    files.replaceFails = in.saveFailure == 3;
    return in.saveFailure != 0;
}

inline void EndSaveFailure(tavtest::MemoryFileSystem& files) {
    files.writesFail = files.commitsFail = files.replaceFails = false;
}

// A memory file system holding `name` as the input says.
inline void PutFile(tavtest::MemoryFileSystem& files, const char* name, const FileFuzzInput& in) {
    files.files[name] = in.file;
    files.held[name] = in.heldAtStartUp;
    files.readPiece = in.readPiece;
    if (in.readFailsAtStartUp) files.readFailsAfter[name] = in.failAfter;
}

}  // namespace fuzz
