#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A local calendar time.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // "yyyyMMddHHmmss".
    std::string Compact() const;
    // Whole days from 1970-01-01 (calendar arithmetic, no time zone).
    int64_t DaysSinceEpoch() const;
    static DateTime FromDaysSinceEpoch(int64_t days);
    bool operator==(const DateTime&) const = default;
};

// The wall clock. Reads the machine's local time unless a test or the
// executable fixed it.
class Clock {
public:
    static DateTime Now();
    static void SetFixed(const DateTime& t);
    static void SetSource(std::function<DateTime()> source);
    static void Reset();

private:
    static inline std::function<DateTime()> s_source;
};

}  // namespace engine
