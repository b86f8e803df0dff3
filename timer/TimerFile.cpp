#include "timer/TimerFile.h"

#include <memory>

namespace timer {

namespace {

constexpr uint32_t kSetFlag = 0x80000000u;
constexpr uint32_t kValueBits = 0x7FFFFFFFu;

// The value of a flagged word when it has its flag and lies in [min, max],
// otherwise `fallback`.
int32_t CheckedValue(uint32_t word, uint32_t min, uint32_t max, int32_t fallback) {
    const uint32_t value = word & kValueBits;
    const bool good = (word & kSetFlag) != 0 && value >= min && value <= max;
    return good ? static_cast<int32_t>(value) : fallback;
}

uint32_t Flagged(int32_t value) { return (static_cast<uint32_t>(value) & kValueBits) | kSetFlag; }

}  // namespace

TimerRecord MakeDefaultTimerRecord() { return MakeTimerRecord(StoredTimer{}); }

TimerRecord MakeTimerRecord(const StoredTimer& v) {
    TimerRecord record{};
    panel::SetRecordWord(record, 0, kTimerMagic);
    panel::SetRecordWord(record, 4, kTimerFormat);
    panel::SetRecordWord(record, kStopwatchOffset, static_cast<uint32_t>(v.stopwatchSeconds));
    panel::SetRecordWord(record, kAlarmCheckedOffset, Flagged(v.alarmChecked ? 1 : 0));
    panel::SetRecordWord(record, kAlarmPeriodOffset, Flagged(v.alarmPeriod));
    panel::SetRecordWord(record, kAlarmRemainingOffset, Flagged(v.alarmRemaining));
    panel::SetRecordWord(record, kAlarmActionOffset, Flagged(v.alarmAction));
    return record;
}

StoredTimer ReadTimerRecord(const TimerRecord& record) {
    const StoredTimer defaults;
    StoredTimer v;
    v.stopwatchSeconds = static_cast<int32_t>(panel::RecordWord(record, kStopwatchOffset));
    v.alarmChecked = CheckedValue(panel::RecordWord(record, kAlarmCheckedOffset), 0, 1, 0) == 1;
    v.alarmPeriod = CheckedValue(panel::RecordWord(record, kAlarmPeriodOffset), kMinPeriod,
                                 kMaxPeriod, defaults.alarmPeriod);
    v.alarmRemaining = CheckedValue(panel::RecordWord(record, kAlarmRemainingOffset), 0,
                                    kMaxPeriod, defaults.alarmRemaining);
    v.alarmAction = CheckedValue(panel::RecordWord(record, kAlarmActionOffset), 0, 4,
                                 defaults.alarmAction);
    return v;
}

SaveError TimerFile::Load(StoredTimer& values) {
    TimerRecord record{};
    bool good = false;
    if (std::unique_ptr<panel::RecordFile> file = files_.Open(name_, "rb")) {
        good = file->Read(record.data(), record.size()) == record.size() &&
               panel::RecordWord(record, 0) == kTimerMagic;
    }
    SaveError error = SaveError::None;
    if (!good) {
        record = MakeDefaultTimerRecord();
        if (std::unique_ptr<panel::RecordFile> file = files_.Open(name_, "wb")) {
            if (!file->Write(record.data(), record.size())) error = SaveError::DefaultNotWritten;
        }
    }
    values = ReadTimerRecord(record);
    return error;
}

SaveError TimerFile::Save(const StoredTimer& values) {
    const TimerRecord record = MakeTimerRecord(values);
    std::unique_ptr<panel::RecordFile> file = files_.Open(name_, "r+b");
    if (!file) file = files_.Open(name_, "wb");
    if (!file) return SaveError::NotOpened;
    return file->Write(record.data(), record.size()) ? SaveError::None : SaveError::NotWritten;
}

}  // namespace timer
