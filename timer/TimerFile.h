// "TavTimer.dat": the stopwatch, the countdown and the alarm settings as one
// 256-byte record of little-endian 32-bit words behind the magic 0x20070811.
// The four settings words carry the set flag; a word without it, or out of
// range, loads as its default and leaves the others alone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/RecordFile.h"
#include "common/RecordStore.h"

namespace timer {

using suite::FileSystem;
using suite::OpenWait;
using suite::SaveError;
using suite::SaveErrorText;
using suite::StoreResult;

constexpr uint32_t kTimerMagic = 0x20070811u;
constexpr uint32_t kTimerFormat = 0x01000000u;
constexpr const char kTimerFileName[] = "TavTimer.dat";

// The countdown period: from 5 minutes up to the longest list choice, 24
// hours 55 minutes. The file takes every period and remaining time the
// program itself can hold.
constexpr int32_t kMinPeriod = 300;
constexpr int32_t kMaxPeriod = 24 * 3600 + 55 * 60;
constexpr int32_t kDefaultPeriod = 3600;

// What the file keeps, as plain values.
struct StoredTimer {
    int32_t stopwatchSeconds = 0;
    bool alarmChecked = false;
    int32_t alarmPeriod = kDefaultPeriod;
    int32_t alarmRemaining = kDefaultPeriod;
    int32_t alarmAction = 0;
};

// Field offsets in the record.
constexpr size_t kStopwatchOffset = 8;
constexpr size_t kAlarmCheckedOffset = 12;
constexpr size_t kAlarmPeriodOffset = 16;
constexpr size_t kAlarmRemainingOffset = 20;
constexpr size_t kAlarmActionOffset = 24;

using TimerRecord = std::array<uint8_t, 256>;

// The record written when the file is missing, short or foreign.
TimerRecord MakeDefaultTimerRecord();
// Magic, format word, the values with their set flags, zeros elsewhere.
TimerRecord MakeTimerRecord(const StoredTimer& values);
// The values of a record with a good magic, each field checked on its own.
StoredTimer ReadTimerRecord(const TimerRecord& record);

// The record file's rules (missing, damaged and unreadable files, the .bad
// copy, whole-file saves, saves while the file waits to be read) are
// suite::RecordStore's.
class TimerFile {
public:
    explicit TimerFile(FileSystem& files, const char* name = kTimerFileName)
        : store_(files, name, kTimerMagic) {}

    // Reads the values. A missing, short or foreign file is replaced by the
    // default record first (a file that cannot be created is passed over
    // silently); a default record written short is SaveError (1). A file that
    // exists but cannot be read now leaves `values` as they are;
    // OpenWait::AtStartUp tries it again for a moment first. caughtUp: the
    // file waited for was read at last (`values` are the file's when filled).
    StoreResult Load(StoredTimer& values, OpenWait wait = OpenWait::No);
    // Replaces the file with the record of `values`. While the file waits to
    // be read, reads it instead: when it can, `read` gets its values
    // (filled, caughtUp) and nothing is written; when it cannot, nothing is
    // written (NotOpened).
    StoreResult Save(const StoredTimer& values, StoredTimer& read);
    // While the file waits to be read: when it can be read now, caughtUp,
    // with `read` holding its values when filled. Otherwise nothing.
    StoreResult CatchUp(StoredTimer& read);
    suite::FileState state() const { return store_.state(); }
    const char* name() const { return store_.name(); }

private:
    suite::RecordStore store_;
};

}  // namespace timer
