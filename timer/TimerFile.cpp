#include "timer/TimerFile.h"

#include "common/RecordWords.h"

namespace timer {

namespace {

// The value of a flagged word when it has its flag and lies in [min, max],
// otherwise `fallback`.
int32_t CheckedValue(uint32_t word, uint32_t min, uint32_t max, int32_t fallback) {
    const uint32_t value = suite::ValueOf(word);
    const bool good = suite::IsSet(word) && value >= min && value <= max;
    return good ? static_cast<int32_t>(value) : fallback;
}

uint32_t Flagged(int32_t value) { return suite::WithSetFlag(static_cast<uint32_t>(value)); }

}  // namespace

TimerRecord MakeDefaultTimerRecord() { return MakeTimerRecord(StoredTimer{}); }

TimerRecord MakeTimerRecord(const StoredTimer& v) {
    TimerRecord record{};
    suite::SetRecordWord(record, 0, kTimerMagic);
    suite::SetRecordWord(record, 4, kTimerFormat);
    suite::SetRecordWord(record, kStopwatchOffset, static_cast<uint32_t>(v.stopwatchSeconds));
    suite::SetRecordWord(record, kAlarmCheckedOffset, Flagged(v.alarmChecked ? 1 : 0));
    suite::SetRecordWord(record, kAlarmPeriodOffset, Flagged(v.alarmPeriod));
    suite::SetRecordWord(record, kAlarmRemainingOffset, Flagged(v.alarmRemaining));
    suite::SetRecordWord(record, kAlarmActionOffset, Flagged(v.alarmAction));
    return record;
}

StoredTimer ReadTimerRecord(const TimerRecord& record) {
    const StoredTimer defaults;
    StoredTimer v;
    v.stopwatchSeconds = static_cast<int32_t>(suite::RecordWord(record, kStopwatchOffset));
    v.alarmChecked = CheckedValue(suite::RecordWord(record, kAlarmCheckedOffset), 0, 1, 0) == 1;
    v.alarmPeriod = CheckedValue(suite::RecordWord(record, kAlarmPeriodOffset), kMinPeriod,
                                 kMaxPeriod, defaults.alarmPeriod);
    v.alarmRemaining = CheckedValue(suite::RecordWord(record, kAlarmRemainingOffset), 0,
                                    kMaxPeriod, defaults.alarmRemaining);
    v.alarmAction = CheckedValue(suite::RecordWord(record, kAlarmActionOffset), 0, 4,
                                 defaults.alarmAction);
    return v;
}

StoreResult TimerFile::Load(StoredTimer& values, OpenWait wait) {
    TimerRecord record{};
    const StoreResult result = store_.Load(MakeDefaultTimerRecord(), record, wait);
    if (result.filled) values = ReadTimerRecord(record);
    return result;
}

StoreResult TimerFile::Save(const StoredTimer& values, StoredTimer& read) {
    TimerRecord record{};
    const StoreResult result = store_.Save(MakeTimerRecord(values), record);
    if (result.filled) read = ReadTimerRecord(record);
    return result;
}

StoreResult TimerFile::CatchUp(StoredTimer& read) {
    TimerRecord record{};
    const StoreResult result = store_.CatchUp(record);
    if (result.filled) read = ReadTimerRecord(record);
    return result;
}

}  // namespace timer
