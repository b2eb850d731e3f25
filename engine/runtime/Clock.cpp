/*
 * Converts between calendar dates and day numbers, and gives the current time from a replaceable
 * source or, without one, the machine's local time.
 */
#include "engine/runtime/Clock.h"

#include <ctime>

#include <fmt/format.h>

namespace engine {

std::string DateTime::Compact() const {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", year, month, day, hour, minute, second);
}

// Days from civil date (proleptic Gregorian), after H. Hinnant's algorithm.
int64_t DateTime::DaysSinceEpoch() const {
    // Years start in March here, so the leap day comes last; January 1970 belongs to 1969.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

DateTime DateTime::FromDaysSinceEpoch(int64_t z) {
    z += 719468;
    // The offset makes negative values round down, not towards zero.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    DateTime t;
    // January and February go back to the following calendar year.
    t.year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    return t;
}

DateTime Clock::Now() {
    if (s_source) return s_source();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

void Clock::SetFixed(const DateTime& t) {
    // The lambda holds its own copy of t.
    s_source = [t] { return t; };
}
void Clock::SetSource(std::function<DateTime()> source) { s_source = std::move(source); }
void Clock::Reset() { s_source = nullptr; }

}  // namespace engine
