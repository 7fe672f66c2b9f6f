// Tests of the OLE date conversions: exact days, times before 1899, rounding, the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/automation/variant.h"

namespace {

using namespace platform;

// Checks the conversions between a calendar time and a day count held in a double, in which 0.0 is
// midnight on 30 December 1899. Times go in through a small builder and come out as one text line,
// so a single string comparison covers each field and the day of the week. A table fixes known
// pairs in both directions. A long walk over consecutive days then checks continuity, and the
// remaining tests cover rounding, days past a month's end and refused input.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// The fixed field widths matter: DaysRoundTrip cuts the clock out by position. The buffer holds
// even out-of-range fields, since eight WORDs of at most five digits and 11 separators make 51
// characters.
std::string DescribeSystemTime(const SYSTEMTIME& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u",
                  unsigned{t.wYear}, unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour},
                  unsigned{t.wMinute}, unsigned{t.wSecond}, unsigned{t.wMilliseconds},
                  unsigned{t.wDayOfWeek});
    return buffer;
}

struct KnownDate {
    SYSTEMTIME time;
    DATE date;
    const char* described;  // with the day of week (0 Sunday)
};

// The whole part picks the day and the size of the fraction picks the time. So -1.25 is day -1, 29
// December, at 06:00, and noon on the first supported day, -657434.5, is numerically below its
// midnight, -657434.0.
const KnownDate kKnownDates[] = {
    {Time(1899, 12, 30), 0.0, "1899-12-30 00:00:00.000 dow 6"},
    {Time(1899, 12, 31, 18), 1.75, "1899-12-31 18:00:00.000 dow 0"},
    // Before the epoch the day counts down and the time still counts forward.
    {Time(1899, 12, 29, 6), -1.25, "1899-12-29 06:00:00.000 dow 5"},
    {Time(1899, 12, 30, 12), 0.5, "1899-12-30 12:00:00.000 dow 6"},
    {Time(1900, 3, 1), 61.0, "1900-03-01 00:00:00.000 dow 4"},  // 1900 has no 29 February
    {Time(2000, 1, 1), 36526.0, "2000-01-01 00:00:00.000 dow 6"},
    {Time(2000, 2, 29, 12), 36585.5, "2000-02-29 12:00:00.000 dow 2"},
    {Time(1600, 2, 29), -109512.0, "1600-02-29 00:00:00.000 dow 2"},
    {Time(100, 1, 1), -657434.0, "0100-01-01 00:00:00.000 dow 5"},
    {Time(100, 1, 1, 12), -657434.5, "0100-01-01 12:00:00.000 dow 5"},
    {Time(9999, 12, 31), 2958465.0, "9999-12-31 00:00:00.000 dow 5"},
    {Time(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399.0 / 86400.0,
     "9999-12-31 23:59:59.000 dow 5"},
};

TEST(VariantDate, KnownDatesBothWays) {
    for (const KnownDate& known : kKnownDates) {
        SCOPED_TRACE(known.described);
        DATE date = 0.0;
        ASSERT_TRUE(SystemTimeToVariantTime(&known.time, &date));
        EXPECT_DOUBLE_EQ(date, known.date);
        SYSTEMTIME time{};
        // Starts from the table's value, not the one just computed, so each direction is checked
        // on its own.
        ASSERT_TRUE(VariantTimeToSystemTime(known.date, &time));
        EXPECT_EQ(DescribeSystemTime(time), known.described);
    }
}

// Every day of four centuries around the epoch, at a time with seconds: each is the day
// after the one before, on the next day of the week, and converts back to its date.
TEST(VariantDate, DaysRoundTrip) {
    const double timeOfDay = (13 * 3600 + 7 * 60 + 59) / 86400.0;
    SYSTEMTIME previous{};
    // 146097 days are a full 400-year Gregorian cycle. Starting at 16 February 1700, the walk
    // crosses the February ends of 1700, 1800 and 1900, which have no 29th, and of 2000, which has
    // one.
    for (int day = -73000; day < -73000 + 146097; ++day) {
        // The time is added away from zero: with 0.547 for 13:07:59, day 2 gives 2.547 and day -2
        // gives -2.547. Adding it to -2 would give -1.453, another day and time.
        const DATE date = day >= 0 ? day + timeOfDay : day - timeOfDay;
        SYSTEMTIME time{};
        ASSERT_TRUE(VariantTimeToSystemTime(date, &time)) << day;
        ASSERT_EQ(DescribeSystemTime(time).substr(11, 8), "13:07:59") << day;
        DATE back = 0.0;
        ASSERT_TRUE(SystemTimeToVariantTime(&time, &back));
        ASSERT_DOUBLE_EQ(back, date);
        // The first day has no predecessor; previous is still all zeros.
        if (day != -73000) {
            ASSERT_EQ(time.wDayOfWeek, (previous.wDayOfWeek + 1) % 7) << day;
            const bool sameMonth = time.wYear == previous.wYear && time.wMonth == previous.wMonth &&
                                   time.wDay == previous.wDay + 1;
            const bool nextMonth =
                time.wDay == 1 && previous.wDay >= 28 &&
                ((time.wYear == previous.wYear && time.wMonth == previous.wMonth + 1) ||
                 (time.wYear == previous.wYear + 1 && time.wMonth == 1 && previous.wMonth == 12));
            ASSERT_TRUE(sameMonth || nextMonth)
                << DescribeSystemTime(previous) << " then " << DescribeSystemTime(time);
        }
        previous = time;
    }
}

TEST(VariantDate, RoundsToTheNearestSecond) {
    SYSTEMTIME time{};
    ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.4 / 86400.0, &time));
    EXPECT_EQ(DescribeSystemTime(time), "1899-12-30 12:00:00.000 dow 6");
    ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.6 / 86400.0, &time));
    EXPECT_EQ(DescribeSystemTime(time), "1899-12-30 12:00:01.000 dow 6");
    // Just before midnight rounds into the next day, on both sides of the epoch.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.1 / 86400.0, &time));
    EXPECT_EQ(DescribeSystemTime(time), "1899-12-31 00:00:00.000 dow 0");
    // This is day -1 at 23:59:59.9, about -1.999999. Rounding up must carry to day 0, not to -2,
    // which would be 28 December.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - (1.0 - 0.1 / 86400.0), &time));
    EXPECT_EQ(DescribeSystemTime(time), "1899-12-30 00:00:00.000 dow 6");

    // Milliseconds are not part of a date.
    SYSTEMTIME withMilliseconds = Time(2000, 1, 1, 0, 0, 1);
    // Rounding would give two seconds here; the expected value keeps one, so the milliseconds are
    // dropped.
    withMilliseconds.wMilliseconds = 999;
    DATE date = 0.0;
    ASSERT_TRUE(SystemTimeToVariantTime(&withMilliseconds, &date));
    EXPECT_DOUBLE_EQ(date, 36526.0 + 1.0 / 86400.0);
}

// A day past its month's end runs on, so a caller can tell that the day does not exist.
TEST(VariantDate, DayPastTheMonthRunsOn) {
    // February 2001 has 28 days, so the 30th lands two days later, on 2 March. Comparing the date
    // that comes back with the one put in reveals this.
    const SYSTEMTIME february30 = Time(2001, 2, 30);
    DATE date = 0.0;
    ASSERT_TRUE(SystemTimeToVariantTime(&february30, &date));
    SYSTEMTIME back{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
    EXPECT_EQ(DescribeSystemTime(back), "2001-03-02 00:00:00.000 dow 5");
}

TEST(VariantDate, Limits) {
    // Each entry puts one field just outside its range. Day 32 is refused in any month, unlike 30
    // February above.
    const SYSTEMTIME refused[] = {
        Time(99, 12, 31),     Time(10000, 1, 1),       Time(2000, 0, 1),
        Time(2000, 13, 1),    Time(2000, 1, 0),        Time(2000, 1, 32),
        Time(2000, 1, 1, 24), Time(2000, 1, 1, 0, 60), Time(2000, 1, 1, 0, 0, 60),
    };
    for (const SYSTEMTIME& time : refused) {
        SCOPED_TRACE(DescribeSystemTime(time));
        DATE date = 123.0;
        EXPECT_FALSE(SystemTimeToVariantTime(&time, &date));
    }
    DATE date = 0.0;
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &date));

    // The first two are the whole days just outside the range, 31 December 99 and 1 January 10000.
    const DATE invalid[] = {-657435.0,
                            2958466.0,
                            2958465.0 + (86399.6 / 86400.0),  // rounds into the year 10000
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            1e300};
    for (DATE value : invalid) {
        SCOPED_TRACE(value);
        SYSTEMTIME time{};
        EXPECT_FALSE(VariantTimeToSystemTime(value, &time));
    }
    SYSTEMTIME time{};
    // Below -657434 yet valid, as the fraction counts forward: 0.99 of 86400 seconds is 85536, or
    // 23:45:36.
    EXPECT_TRUE(VariantTimeToSystemTime(-657434.99, &time));  // the last hour of 1 January 100
    EXPECT_EQ(DescribeSystemTime(time), "0100-01-01 23:45:36.000 dow 5");
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
}

}  // namespace
