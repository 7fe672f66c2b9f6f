// Time options' text form, the calendar arithmetic, and reading zone rules.
#include <fstream>
#include <iterator>
#include <string>

#include "linkdesk/values/profile_time.h"
#include "linkdesk/values/tests/time_zone_support.h"
#include "linkdesk/values/tests/value_test_support.h"

// Checks time values from stored text down to zone rules. Texts are written to the in-memory key,
// read by Init and saved again, which shows both what is accepted and the padded form that is
// written. The arithmetic tests call the calendar functions directly with SYSTEMTIME rules, where
// a year of 0 makes wDay a week number and 5 the last such weekday of the month. The zone tests
// turn POSIX rules into those same fields, then take such a rule out of a real zone file and
// damage that file to see it refused.
TEST_F(ValueKindTest, TimeTextRoundTrip) {
    struct Case {
        const char16_t* stored;
        const char16_t* written;  // null: does not load; the default stands in, unwritten
    };
    // Reading accepts missing leading zeros, a leading space and a plus sign; writing pads to two
    // digits and the milliseconds to three, so a final 0 becomes 000. Every piece must be a plain
    // number in range, and there must be exactly seven of them.
    const Case cases[] = {
        {u"2009:03:07:14:05:09:250", u"2009:03:07:14:05:09:250"},
        {u"2009:3:7:14:5:9:250", u"2009:03:07:14:05:09:250"},
        {u" +2009:03:07:14:05:09:0", u"2009:03:07:14:05:09:000"},
        {u"30827:12:31:23:59:59:999", u"30827:12:31:23:59:59:999"},
        {u"2008:02:29:00:00:00:000", u"2008:02:29:00:00:00:000"},
        {u"2009:02:30:00:00:00:000", nullptr},  // no such day
        {u"1600:01:01:00:00:00:000", nullptr},  // year out of range
        {u"2009:03:07:14:05:09", nullptr},      // six pieces
        {u"2009:-3:07:14:05:09:250", nullptr},
        {u"2009:03:07:14:05:09:250:", nullptr},
        {u"2009:03:07:24:05:09:250", nullptr},
        {u"2009:03:07:14:05:09:25x", nullptr},
        {u"2009:03::14:05:09:250", nullptr},
        {u"99999999999:03:07:14:05:09:250", nullptr},
    };
    // One 100-nanosecond tick. A stored text only goes down to whole milliseconds, 10,000 ticks
    // each, so no text that loads can equal this default by chance.
    const platform::FILETIME fallback{1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.stored)));
        ASSERT_TRUE(key.SetString(u"Last Sync Time V2", c.stored));
        YProfileTime time;
        ASSERT_TRUE(time.Init(&key, u"Last Sync Time V2", fallback));
        // Falling back to the default does not count as a modification.
        EXPECT_FALSE(time.IsModifiedFlag());
        EXPECT_EQ(time.IsEqual(fallback), c.written == nullptr);
        // A stored text that does not read is kept, also by a forced save.
        ASSERT_TRUE(time.Save(&key, true));
        YUnicodeString stored;
        ASSERT_TRUE(key.GetString(u"Last Sync Time V2", stored));
        EXPECT_EQ(std::u16string(stored), c.written ? c.written : c.stored);
    }

    // A time without calendar fields is not written and stays marked.
    YProfileTime time;
    // The high half sets the top bit of the 64-bit value, which is beyond what can be turned into
    // calendar fields.
    time.Init(nullptr, u"Last Sync Time V2", platform::FILETIME{0, 0x80000000u});
    // The write counter shows that the failed save did not touch the store at all.
    const int writes = Writes();
    EXPECT_FALSE(time.Save(&key, true));
    EXPECT_EQ(Writes(), writes);
    EXPECT_TRUE(time.IsModifiedFlag());
}

TEST(TimeArithmetic, TransitionRules) {
    using platform::SYSTEMTIME;
    platform::FILETIME out{};
    // The last Sunday of October 2027 is the 31st, not the 24th.
    ASSERT_TRUE(GetTransitionTime(2027, SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0}, out));
    EXPECT_EQ(platform::FileTimeValue(out),
              platform::FileTimeValue(FileTimeOf(2027, 10, 31, 3, 0)));
    // The first Monday of a month starting on Monday.
    ASSERT_TRUE(GetTransitionTime(2024, SYSTEMTIME{0, 1, 1, 1, 0, 0, 0, 0}, out));
    EXPECT_EQ(platform::FileTimeValue(out), platform::FileTimeValue(FileTimeOf(2024, 1, 1, 0, 0)));
    // Rules that match no day fail instead of leaving the result unset.
    const platform::FILETIME unset{123, 0};
    // In turn: a weekday past Saturday (6), week 0, week 6 and month 13.
    for (const SYSTEMTIME& rule :
         {SYSTEMTIME{0, 10, 7, 1, 0, 0, 0, 0}, SYSTEMTIME{0, 10, 0, 0, 0, 0, 0, 0},
          SYSTEMTIME{0, 10, 0, 6, 0, 0, 0, 0}, SYSTEMTIME{0, 13, 0, 1, 0, 0, 0, 0}}) {
        out = unset;
        EXPECT_FALSE(GetTransitionTime(2024, rule, out));
    }

    int days = 0;
    ASSERT_TRUE(DaysInMonth(2024, 2, days));
    EXPECT_EQ(days, 29);
    ASSERT_TRUE(DaysInMonth(2023, 12, days));
    EXPECT_EQ(days, 31);
    // The last month of the year range has no answer here, although a time within it loads from
    // text above.
    EXPECT_FALSE(DaysInMonth(30827, 12, days));
    int dayOfWeek = 0;
    // 2023 has no 29 February. The weekday is worked out from the date: the field passed in is 0,
    // yet 2024 gives 4, a Thursday.
    EXPECT_FALSE(GetDayOfWeek(SYSTEMTIME{2023, 2, 0, 29, 0, 0, 0, 0}, dayOfWeek));
    ASSERT_TRUE(GetDayOfWeek(SYSTEMTIME{2024, 2, 0, 29, 0, 0, 0, 0}, dayOfWeek));
    EXPECT_EQ(dayOfWeek, 4);

    platform::FILETIME moved{};
    // Results below zero or past the 64-bit range are refused; a negative count of minutes is
    // allowed and moves the time back.
    EXPECT_FALSE(SubtractMinutes(1, platform::FILETIME{0, 0}, moved));
    EXPECT_FALSE(AddMinutes(INT64_MAX / 2, platform::FILETIME{0, 0}, moved));
    ASSERT_TRUE(AddMinutes(-60, FileTimeOf(2024, 1, 1, 1, 0), moved));
    EXPECT_EQ(platform::FileTimeValue(moved),
              platform::FileTimeValue(FileTimeOf(2024, 1, 1, 0, 0)));
}

TEST(TimeArithmetic, DaylightEndsAtTheRulesWallClockTime) {
    // Central Europe: daylight time ends on the last Sunday of October at 03:00 daylight
    // time, which is 01:00 UTC; at 00:30 UTC it is still daylight time.
    platform::TIME_ZONE_INFORMATION zone{};
    // UTC is local time plus the bias. In daylight time both values add up to -120, so 03:00 on
    // the wall is 01:00 UTC.
    zone.Bias = -60;
    zone.DaylightBias = -60;
    zone.StandardDate = platform::SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
    zone.DaylightDate = platform::SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
    const platform::FILETIME halfPast = FileTimeOf(2025, 10, 26, 0, 30);
    const platform::FILETIME end = FileTimeOf(2025, 10, 26, 1, 0);
    EXPECT_TRUE(IsDaylightTime(zone, &halfPast));
    // The instant of the change already belongs to standard time.
    EXPECT_FALSE(IsDaylightTime(zone, &end));
    // An absolute rule (year not 0) is taken as that date.
    zone.StandardDate.wYear = 2025;
    // With a year set, wDay is a day of the month, so daylight time now ends on 1 October. Under
    // the weekly rule 2 October would still be daylight time.
    zone.StandardDate.wDay = 1;
    const platform::FILETIME afterFirst = FileTimeOf(2025, 10, 2, 0, 0);
    EXPECT_FALSE(IsDaylightTime(zone, &afterFirst));
}

TEST(TimeZoneRules, PosixRulesInTheTziForm) {
    struct Case {
        const char* rule;
        bool parses;
        platform::LONG bias;
        platform::LONG daylightBias;
        platform::WORD startMonth, startDayOfWeek, startWeek, startHour;
        platform::WORD endMonth, endHour, endMinute;
    };
    // POSIX offsets count westward like Bias, so -12:45 gives -765. DaylightBias is the difference
    // between the two offsets: LHDT-11 against -10:30 gives -30, and a daylight name without an
    // offset means one hour. A change without a time happens at 02:00. Hours outside the day move
    // the weekday: Sunday at -1 becomes Saturday 23:00, and Thursday at 26 becomes Friday 02:00.
    // The J form counts days of the year, which month, week and weekday cannot express, so that
    // zone parses without daylight time.
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", true, -60, -60, 3, 0, 5, 2, 10, 3, 0},
        {"EST5EDT", true, 300, -60, 3, 0, 2, 2, 11, 2, 0},  // POSIX's default rules
        {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", true, -765, -60, 9, 0, 5, 2, 4, 3, 45},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", true, 120, -60, 3, 6, 5, 23, 10, 0, 0},
        {"IST-2IDT,M3.4.4/26,M10.5.0", true, -120, -60, 3, 5, 4, 2, 10, 2, 0},
        {"IST-5:30", true, -330, 0, 0, 0, 0, 0, 0, 0, 0},
        {"XST3XDT,J60,J300", true, 180, 0, 0, 0, 0, 0, 0, 0, 0},  // not representable
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", true, -630, -30, 10, 0, 1, 2, 4, 2, 0},
        {"", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"AB1", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"CET-1CEST,M13.5.0,M10.5.0", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"CET-1CEST,M3.5.0", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3 trailing", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"<+03", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        platform::TimeZoneEntry zone;
        ASSERT_EQ(platform::TimeZoneFromPosixRule(c.rule, &zone), c.parses);
        if (!c.parses) {
            continue;
        }
        EXPECT_EQ(zone.tzi.Bias, c.bias);
        EXPECT_EQ(zone.tzi.DaylightBias, c.daylightBias);
        EXPECT_EQ(zone.tzi.DaylightDate.wMonth, c.startMonth);
        EXPECT_EQ(zone.tzi.DaylightDate.wDayOfWeek, c.startDayOfWeek);
        EXPECT_EQ(zone.tzi.DaylightDate.wDay, c.startWeek);
        EXPECT_EQ(zone.tzi.DaylightDate.wHour, c.startHour);
        EXPECT_EQ(zone.tzi.StandardDate.wMonth, c.endMonth);
        EXPECT_EQ(zone.tzi.StandardDate.wHour, c.endHour);
        EXPECT_EQ(zone.tzi.StandardDate.wMinute, c.endMinute);
    }
}

TEST_F(PinnedZonesTest, TzifFilesAreCheckedBeforeUse) {
    std::ifstream in(ValuesFixture("zoneinfo/Europe/Berlin"), std::ios::binary);
    const std::string berlin((std::istreambuf_iterator<char>(in)), {});
    std::string rule;
    ASSERT_TRUE(platform::PosixRuleFromTzif(berlin, &rule));
    EXPECT_EQ(rule, "CET-1CEST,M3.5.0,M10.5.0/3");
    // Every truncation, and counts that point past the end, are refused.
    for (std::size_t size = 0; size + 1 < berlin.size(); size += 7) {
        EXPECT_FALSE(platform::PosixRuleFromTzif(berlin.substr(0, size), &rule)) << size;
    }
    std::string huge = berlin;
    // TZif counts are big-endian, so this is the highest byte and the count becomes more than two
    // billion entries.
    huge[32] = '\x7F';  // the first block's transition count
    EXPECT_FALSE(platform::PosixRuleFromTzif(huge, &rule));
    std::string version1 = berlin;
    // Byte 4 holds the version. Version 1 files have no closing POSIX rule, so there is nothing to
    // return.
    version1[4] = '\0';
    EXPECT_FALSE(platform::PosixRuleFromTzif(version1, &rule));

    platform::TimeZoneEntry zone;
    // Names that climb out of the database folder or are absolute paths are refused, and so is a
    // file in the folder that is not a zone.
    EXPECT_FALSE(platform::ReadTimeZone("../zoneinfo/Europe/Berlin", &zone));
    EXPECT_FALSE(platform::ReadTimeZone("/etc/localtime", &zone));
    EXPECT_FALSE(platform::ReadTimeZone("zone.tab", &zone));
    ASSERT_TRUE(platform::ReadTimeZone("Pacific/Auckland", &zone));
    EXPECT_EQ(zone.tzi.Bias, -720);
}
