/*
 * Checks the daily sign-in record, a text of year/month/day_count, from parsing to the text that
 * is saved next. FromRecord weighs a stored text against a given date, IsToday and mSignTimes tell
 * how the two relate, and NextRecord yields the string to store, which can be fed back in on the
 * following day. One table covers the distance between dates, one list covers malformed text, and
 * a second fixture covers days that last 23 or 25 hours. The clock and the time zone are
 * process-wide, so teardown puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "home/SignInfo.h"
#include "fixtures/EngineTest.h"

using NORVA::SignInfo;

namespace {

// The time fields keep their defaults, so the result compares equal with a date parsed from a
// record.
engine::DateTime Date(int y, int m, int d) {
    engine::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    return t;
}

class SignDateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Debug::SetCapture(true);
        engine::Debug::ClearCapture();
    }
    void TearDown() override {
        engine::Clock::Reset();
        EngineTest::TearDown();
    }
};

// Record saved, today, today's strip slot, whether it is today, record saved today.
TEST_F(SignDateTest, RecordAgainstTodayAsATable) {
    struct Case {
        const char* record;
        engine::DateTime today;
        int slot;
        bool isToday;
        const char* saved;
    };
    // The count runs from 0 to 4. A record from yesterday passes its count on as today's slot, and
    // any other date gives slot 0; the saved count is the slot plus one, wrapping after 4. So
    // 2026/3/9_2 gives slot 2 and saves 3, and 2026/3/9_4 gives slot 4 and saves 0. A same-day
    // record also yields slot 0, so callers have to ask IsToday before saving, or a count of 2
    // would drop to 1.
    const Case cases[] = {
        {"1970/1/1_0", Date(2026, 3, 10), 0, false, "2026/3/10_1"},   // never signed
        {"2026/3/10_2", Date(2026, 3, 10), 0, true, "2026/3/10_1"},   // same day
        {"2026/3/9_0", Date(2026, 3, 10), 0, false, "2026/3/10_1"},   // yesterday, slot 0
        {"2026/3/9_2", Date(2026, 3, 10), 2, false, "2026/3/10_3"},   // next day
        {"2026/3/9_4", Date(2026, 3, 10), 4, false, "2026/3/10_0"},   // fifth day closes the run
        {"2026/3/8_3", Date(2026, 3, 10), 0, false, "2026/3/10_1"},   // a day missed
        {"2026/3/11_2", Date(2026, 3, 10), 0, false, "2026/3/10_1"},  // clock set back
        {"2026/1/31_1", Date(2026, 2, 1), 1, false, "2026/2/1_2"},    // month end
        {"2025/12/31_3", Date(2026, 1, 1), 3, false, "2026/1/1_4"},   // year end
        {"2024/2/28_1", Date(2024, 2, 29), 1, false, "2024/2/29_2"},  // into a leap day
        {"2024/2/29_2", Date(2024, 3, 1), 2, false, "2024/3/1_3"},    // out of a leap day
        {"2023/2/28_1", Date(2023, 3, 1), 1, false, "2023/3/1_2"},    // no leap day
        {"2024/2/28_1", Date(2024, 3, 1), 0, false, "2024/3/1_1"},    // leap day missed
        {"2017/9/8_2", Date(2017, 9, 9), 2, false, "2017/9/9_3"},
    };
    for (const Case& c : cases) {
        const SignInfo info = SignInfo::FromRecord(c.record, c.today);
        EXPECT_EQ(info.mSignTimes, c.slot) << c.record;
        EXPECT_EQ(info.IsToday(c.today), c.isToday) << c.record;
        EXPECT_EQ(info.NextRecord(c.today), c.saved) << c.record;
    }
    // A readable record must not log a warning, however old it is.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "SignInfo"), 0);
}

TEST_F(SignDateTest, UnreadableRecordReadsAsTheDefaultWithAWarning) {
    // The texts cover missing parts, extra parts, signs, spaces, wrong separators and numbers out
    // of range, with the day checked against its month and leap year. The ten-digit year is
    // refused although it would fit a 32-bit int.
    const char* bad[] = {"",
                         "garbage",
                         "2026/3/10",
                         "2026/3/10_",
                         "_1",
                         "2026/13/1_0",
                         "2026/0/1_0",
                         "2026/2/30_0",
                         "2023/2/29_0",
                         "2026/3/0_1",
                         "2026/3/10_5",
                         "2026/3/10_-1",
                         "-1/3/10_0",
                         "0/3/10_0",
                         "2026/3/10_1x",
                         "2026//10_1",
                         "1234567890/1/1_0",
                         "2026/3/10/1_0",
                         "+5/1/1_0",
                         " 2026/3/10_1",
                         "2026/3/10_1_2",
                         "2026.3.10_1"};
    // The fallback record is 1970/1/1_0, so this date makes it yesterday's and its count is really
    // read. On a later date the gap alone would give 0.
    const engine::DateTime today = Date(1970, 1, 2);
    for (const char* text : bad) {
        EXPECT_FALSE(SignInfo::Parse(text).has_value()) << text;
        // Cleared after Parse, so the single warning counted below comes from FromRecord for this
        // text.
        engine::Debug::ClearCapture();
        const SignInfo info = SignInfo::FromRecord(text, today);
        EXPECT_EQ(info.mTime, Date(1970, 1, 1)) << text;
        EXPECT_EQ(info.mSignTimes, 0) << text;  // the default's count, read the day after
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "1970/1/1_0"), 1) << text;
    }
    // Leading zeros still read as the same numbers.
    auto padded = SignInfo::Parse("2017/09/08_2");
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(padded->date, Date(2017, 9, 8));
    EXPECT_EQ(padded->count, 2);
    // Format writes no leading zeros, so a padded record loses them when it is saved again.
    EXPECT_EQ(SignInfo::Format(2017, 9, 8, 2), "2017/9/8_2");
}

// The wall clock of a fixed time zone with daylight saving (US Eastern
// rules, spelled out so that no zone database is needed).
class SignDstTest : public SignDateTest {
protected:
    void SetUp() override {
        SignDateTest::SetUp();
        const char* prev = std::getenv("TZ");
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (prev) mPrevTz = prev;
        // Daylight time starts on the second Sunday of March and ends on the first Sunday of
        // November. tzset must follow for the change to be picked up.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
        // The source reads mNow on each call, so a test moves the clock just by assigning to it.
        // It holds this, and the base teardown drops it while the fixture still exists.
        engine::Clock::SetSource([this] {
            std::tm tm{};
            localtime_r(&mNow, &tm);
            engine::DateTime t = Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            t.hour = tm.tm_hour;
            t.minute = tm.tm_min;
            return t;
        });
    }
    void TearDown() override {
        // An empty optional means TZ was not set before, which differs from being set to an empty
        // text, so it is removed again.
        if (mPrevTz) setenv("TZ", mPrevTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        SignDateTest::TearDown();
    }
    static std::time_t Local(int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        // A negative value lets mktime work out whether daylight time applies on that date.
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }

    // Seconds of elapsed time, so additions ignore the hour that the wall clock skips or repeats.
    std::time_t mNow = 0;
    std::optional<std::string> mPrevTz;
};

TEST_F(SignDstTest, ShortAndLongDaysCountAsOneDayEach) {
    // 8 March 2026 has 23 hours: 23 h 40 min later it is already the 9th.
    mNow = Local(2026, 3, 8, 0, 30);
    const std::string signed8 = SignInfo::FromRecord("2026/3/7_1", SignInfo::Today()).NextRecord(SignInfo::Today());
    EXPECT_EQ(signed8, "2026/3/8_2");
    // From 00:30, 23 h 40 min plus the skipped hour reach 01:10 on the 9th. A test for 24 elapsed
    // hours would still call this the same day.
    mNow += 23 * 3600 + 40 * 60;
    EXPECT_EQ(SignInfo::Today(), Date(2026, 3, 9));
    SignInfo next = SignInfo::FromRecord(signed8, SignInfo::Today());
    EXPECT_FALSE(next.IsToday(SignInfo::Today()));
    EXPECT_EQ(next.mSignTimes, 2);
    EXPECT_EQ(next.NextRecord(SignInfo::Today()), "2026/3/9_3");

    // 1 November 2026 has 25 hours: 24 h later it is still the 1st.
    mNow = Local(2026, 11, 1, 0, 10);
    const std::string signed1 = SignInfo::FromRecord("2026/10/31_3", SignInfo::Today()).NextRecord(SignInfo::Today());
    EXPECT_EQ(signed1, "2026/11/1_4");
    // The repeated hour leaves the wall clock at 23:10 on the 1st, so a full 24 hours must not
    // count as a new day.
    mNow += 24 * 3600;
    EXPECT_EQ(SignInfo::Today(), Date(2026, 11, 1));
    EXPECT_TRUE(SignInfo::FromRecord(signed1, SignInfo::Today()).IsToday(SignInfo::Today()));
    mNow += 2 * 3600;  // 02:10 on the 2nd
    SignInfo fifth = SignInfo::FromRecord(signed1, SignInfo::Today());
    EXPECT_EQ(fifth.mSignTimes, 4);
    EXPECT_EQ(fifth.NextRecord(SignInfo::Today()), "2026/11/2_0");
}

}  // namespace
