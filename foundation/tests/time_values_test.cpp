// Tests of YTime and YTimeSpan: span arithmetic, the FILETIME offset, local time in a fixed
// time zone and formatting.
#include "foundation/time_values.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "platform/tests/scoped_environment.h"
#include "platform/time.h"

namespace {

using platform::LONGLONG;

// Runs a test in a fixed time zone (Central European, with daylight saving) and puts the
// previous zone back afterwards.
class FixedTimeZoneTest : public testing::Test {
private:
    // POSIX writes the offset with its sign turned round, so CET-1 is one hour ahead of UTC.
    // Summer time runs from the last Sunday of March to the last Sunday of October at 03:00. As a
    // member, the zone is set before the test body runs and restored after it.
    ScopedTimeZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST(YTimeSpanTest, PartsOfASpan) {
    EXPECT_EQ(YTimeSpan(1, 0, 0, 0).GetTotalSeconds(), 86400);
    // 25 h, 61 min and 61 s make 93721 s: one day and 7321 s more, which is 2 h, 2 min and 1 s.
    // Total hours count the day too, hence 26.
    const YTimeSpan span(0, 25, 61, 61);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetMinutes(), 2);
    EXPECT_EQ(span.GetSeconds(), 1);
    // This is -90 s, and both results round toward zero: -1 whole minute with -30 s left over.
    const YTimeSpan negative(0, 0, -1, -30);
    EXPECT_EQ(negative.GetTotalMinutes(), -1);
    EXPECT_EQ(negative.GetSeconds(), -30);
}

// Days counted in 32 bits wrapped after about 24855 days and put a cut-off in the future.
TEST(YTimeSpanTest, LargeDayCountsDoNotWrap) {
    // 2592000000 s is more than a signed 32-bit number holds (2147483647), so both sides must be
    // computed in 64 bits.
    EXPECT_EQ(YTimeSpan(30000, 0, 0, 0).GetTotalSeconds(), 30000LL * 86400);
    EXPECT_EQ(YTimeSpan(0x7FFFFFFF, 23, 59, 59).GetDays(), 0x7FFFFFFF);
    for (const platform::LONG days : {0, 1, 24856, 100000, 0x7FFFFFFF, -5}) {
        SCOPED_TRACE(days);
        YTime cutOff;
        YTime::DaysAgo(cutOff, days);
        // The clock is read after the cut-off was made, so a second that ticks over in between
        // cannot fail the test.
        EXPECT_FALSE(cutOff > YTime::GetCurrentTime());
    }
    const YTime before(-1000);
    // The exact difference lies below the 64-bit range, so the result is expected to stop at the
    // smallest value. That value is written as a subtraction because its digits alone do not fit a
    // signed literal.
    EXPECT_EQ((before - YTimeSpan(0x7FFFFFFFFFFFFFFFLL)).GetValue(), (-0x7FFFFFFFFFFFFFFFLL - 1));
}

TEST(FileTimeTest, OffsetAndScale) {
    EXPECT_EQ(FileTimeToTime64({0xD53E8000u, 0x019DB1DEu}), 0);  // 116444736000000000
    const platform::FILETIME one = Time64ToFileTime(1);
    // A FILETIME counts units of 100 ns, so one second adds 10000000 to the offset.
    EXPECT_EQ(FileTimeToUInt64(one.dwLowDateTime, one.dwHighDateTime), 116444736010000000ULL);
    const platform::FILETIME early = Time64ToFileTime(-86400);
    EXPECT_EQ(FileTimeToTime64(early), -86400);
    EXPECT_EQ(MakeInt64(0xFFFFFFFFu, 0xFFFFFFFFu), -1);
    EXPECT_EQ(FileTimeToUInt64(2, 1), 0x100000002ULL);
}

TEST(FileTimeTest, SystemClockAgreesWithTheRuntimeClock) {
    // Runtime clock readings taken before and after enclose the system clock's value, so the test
    // needs no tolerance.
    const LONGLONG before = YTime::GetCurrentTime().GetValue();
    platform::FILETIME now{};
    platform::GetSystemTimeAsFileTime(&now);
    const LONGLONG seconds = FileTimeToTime64(now);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, YTime::GetCurrentTime().GetValue());
}

TEST(SystemTimeToTmTest, CopiesTheCalendarFields) {
    // SYSTEMTIME puts the day of the week before the day of the month: 5 is Friday and 7 is the
    // date.
    const platform::SYSTEMTIME systemTime = {2008, 3, 5, 7, 13, 14, 15, 500};
    std::tm fields{};
    // A value that is plainly wrong beforehand shows that the conversion sets the field to 0 and
    // does not just leave it.
    fields.tm_yday = 99;
    SystemTimeToTm(systemTime, fields);
    EXPECT_EQ(fields.tm_year, 108);
    EXPECT_EQ(fields.tm_mon, 2);
    EXPECT_EQ(fields.tm_mday, 7);
    EXPECT_EQ(fields.tm_wday, 5);
    EXPECT_EQ(fields.tm_hour, 13);
    EXPECT_EQ(fields.tm_min, 14);
    EXPECT_EQ(fields.tm_sec, 15);
    EXPECT_EQ(fields.tm_yday, 0);
    // With -1, mktime works out for itself whether daylight saving applies.
    EXPECT_EQ(fields.tm_isdst, -1);
}

TEST_F(FixedTimeZoneTest, LocalTimeRoundTrip) {
    const YTime noon(2008, 2, 29, 12, 0, 0, -1);
    EXPECT_EQ(noon.GetValue(), 1204282800);  // 11:00 UTC
    EXPECT_EQ(std::u16string((noon - YTimeSpan(1, 0, 0, 0)).Format(u"%Y-%m-%d")), u"2008-02-28");
    std::tm fields{};
    ASSERT_NE(noon.GetLocalTm(&fields), nullptr);
    EXPECT_EQ(fields.tm_hour, 12);
    EXPECT_EQ(fields.tm_isdst, 0);
    const YTime summer(2008, 7, 1, 12, 0, 0, -1);
    EXPECT_EQ(summer.GetValue(), 1214906400);  // 10:00 UTC
    EXPECT_EQ(std::u16string(summer.Format(u"%H:%M %Z")), u"12:00 CEST");
}

// Results were cut at 255 bytes.
TEST_F(FixedTimeZoneTest, FormatIsNeverCut) {
    const YTime time(2008, 2, 29, 12, 0, 0, -1);
    // The prefix alone is longer than 255 bytes, so a cut result would lose the year at its end.
    const std::u16string prefix(600, u'x');
    EXPECT_EQ(std::u16string(time.Format((prefix + u"%Y").c_str())), prefix + u"2008");
    EXPECT_EQ(std::u16string(time.Format(u"")), u"");
    EXPECT_EQ(std::u16string(time.Format(u"caf\u00e9 %d")), u"caf\u00e9 29");
}

TEST_F(FixedTimeZoneTest, CurrentLocalTmFollowsTheZone) {
    std::tm fields{};
    GetLocalTm(fields);
    const std::tm* runtime = YTime::GetCurrentTime().GetLocalTm();
    ASSERT_NE(runtime, nullptr);
    // Only the year is compared, since finer fields could change between the two clock readings.
    EXPECT_EQ(fields.tm_year, runtime->tm_year);
    EXPECT_EQ(fields.tm_isdst, -1);
}

}  // namespace
