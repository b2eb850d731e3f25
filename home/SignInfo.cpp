/*
 * Turns the saved sign-in text into a date and a strip slot, and works out the text to save next.
 * ReadSaved fetches the text and today's date, FromRecord runs Parse and keeps the count only if
 * the saved date was yesterday, and NextRecord later builds the following record through Format.
 * The object holds no link to the store, so a new record takes effect only once a caller saves it
 * and reads again.
 */
#include "home/SignInfo.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "engine/runtime/Debug.h"
#include "framework/progress/GameProgressData.h"

namespace NORVA {

namespace {

// A decimal number of digits only (at most nine, so it cannot overflow).
std::optional<int> ParseNumber(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    // The result code can be ignored because the checks above leave only input that converts in
    // full.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

engine::DateTime DateOnly(int year, int month, int day) {
    engine::DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

}  // namespace

SignInfo::SignInfo(const engine::DateTime& time, int times) : mTime(time), mSignTimes(times) {}

bool SignInfo::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int SignInfo::DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index below; a month outside 1 to 12 has no days, so no day number can fit
    // it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<SignInfo::Record> SignInfo::Parse(std::string_view text) {
    const size_t underscore = text.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view date = text.substr(0, underscore);
    const std::string_view count = text.substr(underscore + 1);
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty pieces are kept, so "2017//8" yields three parts and fails later because ParseNumber
    // rejects the empty month.
    while (true) {
        const size_t slash = date.find('/', start);
        parts.push_back(date.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Must come before the indexing below, since the split can give any number of parts from one
    // upwards.
    if (parts.size() != 3) return std::nullopt;
    const auto year = ParseNumber(parts[0]);
    const auto month = ParseNumber(parts[1]);
    const auto day = ParseNumber(parts[2]);
    const auto times = ParseNumber(count);
    if (!year || !month || !day || !times) return std::nullopt;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    // Only the upper bound needs a test, as ParseNumber accepts no minus sign.
    if (*times >= kRunLength) return std::nullopt;
    return Record{DateOnly(*year, *month, *day), *times};
}

std::string SignInfo::Format(int year, int month, int day, int count) {
    return fmt::format("{}/{}/{}_{}", year, month, day, count);
}

engine::DateTime SignInfo::Today() {
    const engine::DateTime now = engine::Clock::Now();
    return DateOnly(now.year, now.month, now.day);
}

bool SignInfo::IsSameDay(const engine::DateTime& a, const engine::DateTime& b) {
    return a.DaysSinceEpoch() == b.DaysSinceEpoch();
}

bool SignInfo::IsDayBefore(const engine::DateTime& a, const engine::DateTime& b) {
    return a.DaysSinceEpoch() + 1 == b.DaysSinceEpoch();
}

SignInfo SignInfo::FromRecord(std::string_view text, const engine::DateTime& today) {
    std::optional<Record> record = Parse(text);
    if (!record) {
        engine::Debug::LogWarning(fmt::format("SignInfo: unreadable record \"{}\", read as {}", text, kDefaultRecord));
        // The default text has to stay parseable, because the result is dereferenced below without
        // another check.
        record = Parse(kDefaultRecord);
    }
    return SignInfo(record->date, IsDayBefore(record->date, today) ? record->count : 0);
}

SignInfo SignInfo::ReadSaved() { return FromRecord(GameProgressData::Instance()->GetSignInfo(), Today()); }

// With "2017/9/8_2" saved and today 2017/9/9 this gives "2017/9/9_3"; a saved count of 4 wraps to
// 0. A gap saves 1, since today used slot 0. Calling it when the saved date is already today also
// gives 1 and would cut the run short, so check IsToday first.
std::string SignInfo::NextRecord(const engine::DateTime& today) const {
    const int count = IsDayBefore(mTime, today) ? (mSignTimes + 1) % kRunLength : 1;
    return Format(today.year, today.month, today.day, count);
}

}  // namespace NORVA
