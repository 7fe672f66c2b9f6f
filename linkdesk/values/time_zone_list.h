// Time zones: the list of known zones (YTimeZone) for the file-transfer options' "Time
// zone:" list, and arithmetic on the platform's zone rules: transition days, whether
// daylight time is in force, the bias to apply, and local time to UTC.
//
// A zone's rules (TIME_ZONE_INFORMATION) give UTC = local + bias, where the bias is the
// zone's Bias plus its StandardBias or DaylightBias, in minutes. Each transition rule is
// either an absolute date (year not 0) or, with year 0, the n-th given day of week of a
// month (n 1-5, 5 the last) at a time of day. The start of daylight time is given in local
// standard time and its end in local daylight time, as the wall clocks read at those
// moments. A zone with either rule's month 0 has no daylight time.
#pragma once

#include "foundation/array.h"
#include "foundation/strings.h"
#include "platform/time_zone.h"

struct TimeZoneValues {
    YUnicodeString keyName;
    YUnicodeString standardName;
    YUnicodeString daylightName;
    YUnicodeString displayName;
    // The names inside stay empty; they are the strings above.
    platform::TIME_ZONE_INFORMATION information{};
};

// The known zones, from the platform's "Time Zones" list (platform/time_zone.h), ordered by
// bias, largest first, a zone going before those already listed with the same bias. Zones
// whose key name has fewer than 2 or more than 31 characters are left out.
class YTimeZone {
public:
    YTimeZone();
    virtual ~YTimeZone();
    YTimeZone(const YTimeZone&) = delete;
    YTimeZone& operator=(const YTimeZone&) = delete;

    int GetCount() const { return zones_.GetSize(); }
    // Null for an index outside 0 .. count - 1.
    const char16_t* GetKeyName(int index) const;
    const char16_t* GetDisplayName(int index) const;
    const TimeZoneValues* GetZone(int index) const;

private:
    YArray<TimeZoneValues> zones_{3, 2, 0};
};

// The days of a month (1-12) of a year; false when the month or the next does not convert.
bool DaysInMonth(int year, int month, int& days);
// The day of week (0 Sunday) of a date; false for a date that does not exist.
bool GetDayOfWeek(const platform::SYSTEMTIME& time, int& dayOfWeek);
// The time moved by minutes (either sign); false when it would leave the FILETIME range.
bool AddMinutes(platform::LONGLONG minutes, const platform::FILETIME& time,
                platform::FILETIME& out);
bool SubtractMinutes(platform::LONGLONG minutes, const platform::FILETIME& time,
                     platform::FILETIME& out);
// The moment of a year-0 rule in the year, as a local time. False for a rule whose day of
// week is outside 0-6 or occurrence outside 1-5, or that matches no day.
bool GetTransitionTime(int year, const platform::SYSTEMTIME& rule, platform::FILETIME& out);
// Whether daylight time is in force at a UTC time (null: now) in the zone.
bool IsDaylightTime(const platform::TIME_ZONE_INFORMATION& zone, const platform::FILETIME* utc);
// The bias of the zone (null: the system's zone) for a time: mode 0 standard time, above 0
// daylight time, below 0 whichever IsDaylightTime finds for the time.
bool GetTimeZoneBias(const platform::TIME_ZONE_INFORMATION* zone, const platform::FILETIME& time,
                     platform::LONG& bias, int mode);
// The UTC time of a local time in the zone (null: the system's zone), the bias chosen as by
// GetTimeZoneBias on the given time.
bool LocalTimeToUtc(const platform::TIME_ZONE_INFORMATION* zone, const platform::FILETIME& local,
                    platform::FILETIME& utc, int mode);
