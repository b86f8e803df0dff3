// Reading and writing a fixed-size data record ("TavWin.dat",
// "TavTimer.dat") with the rules both programs share: a record that is
// missing, short or foreign is replaced by the default record on disk, a
// save writes over the start of the file (creating it when needed), and the
// three failures carry the numbers the user sees.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/RecordFile.h"

namespace suite {

// What went wrong while writing; the number is the one the user sees.
enum class SaveError {
    None = 0,
    DefaultNotWritten = 1,  // loading: the fresh default file was short
    NotWritten = 2,         // saving: the record was not written whole
    NotOpened = 3,          // saving: the file could not be opened at all
};

// "Error :: Can not save data (n)"; nullptr for SaveError::None.
const char* SaveErrorText(SaveError error);

// Reads `size` bytes of `name` into `record`. When fewer arrive or the first
// word is not `magic`, `record` becomes `fallback` and is written as the new
// file (a file that cannot be created is passed over silently).
SaveError LoadRecordBytes(FileSystem& files, const char* name, uint32_t magic,
                          const uint8_t* fallback, uint8_t* record, size_t size);
// Writes `size` bytes over the start of `name`, creating it when needed;
// bytes past the record are kept. toDisk: the record is on the disk itself
// when this returns (a failed commit is NotWritten).
SaveError SaveRecordBytes(FileSystem& files, const char* name, const uint8_t* record, size_t size,
                          bool toDisk = false);

template <size_t N>
SaveError LoadRecord(FileSystem& files, const char* name, uint32_t magic,
                     const std::array<uint8_t, N>& fallback, std::array<uint8_t, N>& record) {
    return LoadRecordBytes(files, name, magic, fallback.data(), record.data(), N);
}

template <size_t N>
SaveError SaveRecord(FileSystem& files, const char* name, const std::array<uint8_t, N>& record,
                     bool toDisk = false) {
    return SaveRecordBytes(files, name, record.data(), N, toDisk);
}

}  // namespace suite
