// Daylight-time transitions of real zones checked against the committed table that
// fixtures/generate_transitions.py made from the same zone files with Python's zoneinfo.
#include <fstream>
#include <sstream>

#include "linkdesk/values/tests/time_zone_support.h"

namespace {

// Reads year, month, day, hour and minute with any single character between them, so
// 2025-03-30T01:00 gives 30 March 2025, 01:00. The separators are not checked.
platform::FILETIME ParseInstant(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char sep = 0;
    std::istringstream in(text);
    in >> year >> sep >> month >> sep >> day >> sep >> hour >> sep >> minute;
    return FileTimeOf(year, month, day, hour, minute);
}

}  // namespace

// Each row names a zone, a year and a kind: none, start or end. The latter two also carry the UTC
// instant of the change and the wall clock time of the rule. The wall time checks
// GetTransitionTime alone, while the instant checks IsDaylightTime, which also has to apply the
// biases.
TEST_F(PinnedZonesTest, TransitionsMatchTheGeneratedTable) {
    std::ifstream table(ValuesFixture("transitions.txt"));
    ASSERT_TRUE(table);
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        SCOPED_TRACE(line);
        ++rows;
        std::istringstream fields(line);
        std::string name, kind, instantText, wallText;
        int year = 0;
        fields >> name >> year >> kind >> instantText >> wallText;
        const platform::TIME_ZONE_INFORMATION zone = Zone(name);
        if (kind == "none") {
            EXPECT_EQ(zone.DaylightDate.wMonth, 0);
            // One date in each half of the year, so that daylight time of either hemisphere would
            // be noticed.
            for (int month : {1, 7}) {
                const platform::FILETIME time = FileTimeOf(year, month, 15, 12, 0);
                EXPECT_FALSE(IsDaylightTime(zone, &time));
            }
            continue;
        }
        const bool start = kind == "start";
        platform::FILETIME wall{};
        // DaylightDate is the change into daylight time and StandardDate the change out of it.
        ASSERT_TRUE(GetTransitionTime(year, start ? zone.DaylightDate : zone.StandardDate, wall));
        EXPECT_EQ(platform::FileTimeValue(wall), platform::FileTimeValue(ParseInstant(wallText)));

        // Daylight time changes exactly at the instant, not an hour off.
        const platform::FILETIME instant = ParseInstant(instantText);
        platform::FILETIME before{};
        // For a start row the minute before must be standard time and the instant itself daylight
        // time; for an end row it is the other way round.
        ASSERT_TRUE(SubtractMinutes(1, instant, before));
        EXPECT_EQ(IsDaylightTime(zone, &before), !start);
        EXPECT_EQ(IsDaylightTime(zone, &instant), start);
    }
    // Without a minimum, a table that lost its rows would pass without checking anything.
    EXPECT_GT(rows, 90);
}

TEST_F(PinnedZonesTest, ZoneListIsOrderedByBias) {
    YTimeZone zones;
    ASSERT_EQ(zones.GetCount(), 11);  // zone.tab without its missing zone, then UTC
    // Bias falls as the zones go east, so the list runs from west to east.
    for (int i = 1; i < zones.GetCount(); ++i) {
        EXPECT_GE(zones.GetZone(i - 1)->information.Bias, zones.GetZone(i)->information.Bias);
    }
    EXPECT_EQ(std::u16string(zones.GetKeyName(0)), u"America/Los_Angeles");  // 480
    EXPECT_EQ(std::u16string(zones.GetKeyName(1)), u"America/New_York");     // 300
    // Among equal biases the zone listed later comes first: UTC, Africa/Abidjan, London.
    EXPECT_EQ(std::u16string(zones.GetKeyName(3)), u"UTC");
    EXPECT_EQ(std::u16string(zones.GetKeyName(4)), u"Africa/Abidjan");
    EXPECT_EQ(std::u16string(zones.GetKeyName(5)), u"Europe/London");
    EXPECT_EQ(std::u16string(zones.GetKeyName(6)), u"Europe/Berlin");  // -60
    // The shown offset has the opposite sign of the bias: -60 becomes +01:00.
    EXPECT_EQ(std::u16string(zones.GetDisplayName(6)), u"(UTC+01:00) Europe/Berlin");
    EXPECT_EQ(std::u16string(zones.GetZone(6)->standardName), u"CET");
    EXPECT_EQ(std::u16string(zones.GetZone(6)->daylightName), u"CEST");
    // An index on either side of the list gives null, and the count itself is already outside.
    EXPECT_EQ(zones.GetKeyName(-1), nullptr);
    EXPECT_EQ(zones.GetKeyName(zones.GetCount()), nullptr);
    EXPECT_EQ(zones.GetDisplayName(zones.GetCount()), nullptr);

    // A database folder that does not exist gives an empty list.
    platform::SetTimeZoneDatabaseFolder(ValuesFixture("no-such-folder").string());
    EXPECT_EQ(YTimeZone().GetCount(), 0);
}

TEST_F(PinnedZonesTest, ZoneInForceAndLocalTimeToUtc) {
    platform::SetTimeZoneOverride("Australia/Sydney");
    platform::TIME_ZONE_INFORMATION system{};
    const platform::DWORD id = platform::GetTimeZoneInformation(&system);
    // The answer depends on the date the test runs, so either half of the year is accepted.
    EXPECT_TRUE(id == platform::TIME_ZONE_ID_STANDARD || id == platform::TIME_ZONE_ID_DAYLIGHT);
    EXPECT_EQ(system.Bias, -600);
    EXPECT_EQ(std::u16string(system.StandardName), u"AEST");

    // January in Sydney is daylight time (UTC+11).
    const platform::FILETIME local = FileTimeOf(2025, 1, 15, 12, 0);
    platform::FILETIME utc{};
    // A null zone means the one in force. The last argument picks the kind of time: -1 lets the
    // zone's rules decide, 0 takes standard time and 1 asks for daylight time. Here 12:00 becomes
    // 01:00 UTC by the rules, eleven hours back, and 02:00 UTC as standard time, ten hours back.
    ASSERT_TRUE(LocalTimeToUtc(nullptr, local, utc, -1));
    EXPECT_EQ(platform::FileTimeValue(utc), platform::FileTimeValue(FileTimeOf(2025, 1, 15, 1, 0)));
    ASSERT_TRUE(LocalTimeToUtc(nullptr, local, utc, 0));
    EXPECT_EQ(platform::FileTimeValue(utc), platform::FileTimeValue(FileTimeOf(2025, 1, 15, 2, 0)));

    platform::SetTimeZoneOverride("Asia/Tokyo");
    // UNKNOWN is the valid answer for a zone without daylight time; INVALID below means that no
    // zone could be read.
    EXPECT_EQ(platform::GetTimeZoneInformation(&system), platform::TIME_ZONE_ID_UNKNOWN);
    platform::LONG bias = 0;
    ASSERT_TRUE(GetTimeZoneBias(nullptr, local, bias, 1));  // no daylight rules: standard
    EXPECT_EQ(bias, -540);

    platform::SetTimeZoneOverride("No/Such_Zone");
    EXPECT_EQ(platform::GetTimeZoneInformation(&system), platform::TIME_ZONE_ID_INVALID);
    // With no readable zone in force the bias fails, even when standard time is asked for
    // outright.
    EXPECT_FALSE(GetTimeZoneBias(nullptr, local, bias, 0));
    // A POSIX rule names a zone of its own.
    platform::SetTimeZoneOverride("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_NE(platform::GetTimeZoneInformation(&system), platform::TIME_ZONE_ID_INVALID);
    EXPECT_EQ(system.Bias, 300);
}
