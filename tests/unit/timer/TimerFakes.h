// Test doubles of the timer's seams: a clock the test sets and moves, and
// power calls that are recorded instead of made.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/PowerActions.h"
#include "timer/Clock.h"
#include "tests/support/MemoryFileSystem.h"
#include "timer/TimerFile.h"

namespace timer_test {

using Bytes = std::vector<uint8_t>;

// Two clocks the test moves on their own: the calendar clock, which starts
// at Thu Dec 17 22:00:00 2026 in a time zone at UTC, and the steady count.
// Pass() lets real time go by (both move); moving `now` alone is someone
// setting the clock.
class FakeClock : public timer::Clock {
public:
    static constexpr timer::WallSeconds kStart = 1797544800;
    static constexpr timer::MonotonicMs kStartMonotonic = 5 * 86400 * 1000LL + 123;
    timer::WallSeconds now = kStart;
    timer::MonotonicMs monotonic = kStartMonotonic;

    void Pass(int64_t seconds) {
        now += seconds;
        monotonic += seconds * 1000;
    }
    // Part of a second: the steady count moves, the calendar second
    // follows it.
    void PassMs(int64_t ms) {
        const int64_t before = monotonic / 1000;
        monotonic += ms;
        now += monotonic / 1000 - before;
    }

    timer::WallSeconds Now() override { return now; }
    timer::MonotonicMs Monotonic() override { return monotonic; }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    timer::LocalTime Local(timer::WallSeconds t) override {
        int64_t days = t / 86400;
        int64_t rest = t % 86400;
        if (rest < 0) {
            rest += 86400;
            --days;
        }
        timer::LocalTime l;
        l.weekday = static_cast<int>(((days % 7) + 11) % 7);
        l.hour = static_cast<int>(rest / 3600);
        l.minute = static_cast<int>(rest % 3600 / 60);
        l.second = static_cast<int>(rest % 60);
        const int64_t z = days + 719468;
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const int64_t doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const int64_t mp = (5 * doy + 2) / 153;
        l.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int64_t month = mp < 10 ? mp + 3 : mp - 9;
        l.month = static_cast<int>(month - 1);
        l.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
        return l;
    }
};

// Power calls recorded and never made; the privilege is always granted.
class RecordingPowerSystem : public PowerSystem {
public:
    std::vector<std::string> calls;
    // What SetSystemPowerState answers.
    bool powerStateSucceeds = true;
    bool SwitchShutdownPrivilege(bool, uint32_t&) override { return true; }
    void ShowError(const std::string&) override {}
    int EndSession(uint32_t flags, uint32_t) override {
        calls.push_back("shut down " + std::to_string(flags));
        return 1;
    }
    bool SetSystemPowerState(bool suspend, bool) override {
        calls.push_back(suspend ? "stand by" : "hibernate");
        return powerStateSucceeds;
    }
};

inline uint32_t WordAt(const Bytes& b, size_t offset) {
    return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
           static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

inline void PutWord(Bytes& b, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A timer file: the default record with some words replaced.
inline Bytes TimerFileWith(std::initializer_list<std::pair<size_t, uint32_t>> words) {
    const timer::TimerRecord record = timer::MakeDefaultTimerRecord();
    Bytes b(record.begin(), record.end());
    for (const auto& w : words) PutWord(b, w.first, w.second);
    return b;
}

}  // namespace timer_test
