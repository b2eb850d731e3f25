#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Clock.h"

namespace NORVA {

// The parsed sign-in record: the local calendar date of the last sign-in and
// today's slot on the five-day strip (0 to 4).
//
// The record "SignInfo" is saved as year "/" month "/" day "_" count in
// decimal without leading zeros ("2017/9/8_2"). Days are calendar days of
// the local clock (engine::Clock), compared by their civil-date day number,
// so daylight-saving changes and month, year and leap-day ends count as
// exactly one day each.
class SignInfo {
public:
    static constexpr const char* kDefaultRecord = "1970/1/1_0";
    static constexpr int kRunLength = 5;

    // The fields of a record exactly as saved.
    struct Record {
        engine::DateTime date;  // time of day 0
        int count = 0;
    };

    SignInfo() = default;
    SignInfo(const engine::DateTime& time, int times);

    // The saved date (time of day 0).
    engine::DateTime mTime;
    // Today's strip slot: the saved count when the saved date is yesterday, else 0.
    int mSignTimes = 0;

    // The record's fields, or none for any text not of the form: four
    // decimal numbers (digits only), a real calendar date of years 1 to 9999
    // and a count of 0 to 4.
    static std::optional<Record> Parse(std::string_view text);
    // The text form of a record.
    static std::string Format(int year, int month, int day, int count);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Today's local date by the engine's clock, time of day dropped.
    static engine::DateTime Today();
    static bool IsSameDay(const engine::DateTime& a, const engine::DateTime& b);
    // Whether b is the calendar day after a.
    static bool IsDayBefore(const engine::DateTime& a, const engine::DateTime& b);

    // The record read against today. Text that does not parse is read as
    // kDefaultRecord, with a warning.
    static SignInfo FromRecord(std::string_view text, const engine::DateTime& today);
    // The preference record read afresh against today's date.
    static SignInfo ReadSaved();

    // Whether the saved date is today.
    bool IsToday(const engine::DateTime& today) const { return IsSameDay(mTime, today); }
    // The record to save when the panel opens today: the run goes on, modulo
    // five, after a sign-in yesterday; otherwise it starts again with 1.
    std::string NextRecord(const engine::DateTime& today) const;
};

}  // namespace NORVA
