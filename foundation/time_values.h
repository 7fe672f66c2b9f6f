// Time values: YTime, a point in time, and YTimeSpan, a duration, both whole seconds in
// 64 bits, and the conversions between them, FILETIME, SYSTEMTIME and struct tm.
//
// A YTime counts seconds since 1970-01-01 00:00 UTC; a FILETIME counts 100-nanosecond
// intervals since 1601-01-01 UTC. Local-time conversions follow the process's time zone
// (TZ). All arithmetic is 64-bit, so a span of many days never wraps around.
#pragma once

#include <ctime>

#include "foundation/strings.h"
#include "platform/types.h"

class YTimeSpan {
public:
    explicit YTimeSpan(platform::LONGLONG seconds = 0) : seconds_(seconds) {}
    // ((days * 1440 + hours * 60 + minutes) * 60 + seconds), in 64 bits.
    YTimeSpan(platform::LONG days, platform::LONG hours, platform::LONG minutes,
              platform::LONG seconds);

    platform::LONGLONG GetTotalSeconds() const { return seconds_; }
    platform::LONGLONG GetDays() const { return seconds_ / 86400; }
    platform::LONGLONG GetTotalHours() const { return seconds_ / 3600; }
    platform::LONGLONG GetTotalMinutes() const { return seconds_ / 60; }
    // The minutes and seconds beyond the whole hours and minutes.
    platform::LONG GetMinutes() const;
    platform::LONG GetSeconds() const;

private:
    platform::LONGLONG seconds_;
};

class YTime {
public:
    explicit YTime(platform::LONGLONG seconds = 0) : seconds_(seconds) {}
    // A local time (month 1-12); `daylightSaving` -1 lets the time zone decide. A time the
    // runtime cannot represent gives -1.
    YTime(int year, int month, int day, int hour, int minute, int second, int daylightSaving = -1);

    static YTime GetCurrentTime();
    platform::LONGLONG GetValue() const { return seconds_; }

    bool operator==(const YTime& other) const { return seconds_ == other.seconds_; }
    bool operator<(const YTime& other) const { return seconds_ < other.seconds_; }
    bool operator>(const YTime& other) const { return seconds_ > other.seconds_; }
    bool operator>=(const YTime& other) const { return seconds_ >= other.seconds_; }

    // The sums saturate at the ends of the 64-bit range instead of wrapping.
    YTime operator-(const YTimeSpan& span) const;
    YTime operator+(const YTimeSpan& span) const;
    YTime& operator+=(const YTimeSpan& span);

    // The local time of the value, or null when it cannot be converted; the result lives
    // in the calling thread until its next call. When `fields` is given and the conversion
    // succeeds, the result is copied there too.
    const std::tm* GetLocalTm(std::tm* fields = nullptr) const;

    // The local time formatted with strftime. The format is converted to the ANSI code page
    // and the result back from it; the result is as long as it needs to be. Empty when the
    // time cannot be converted.
    YUnicodeString Format(const char16_t* format) const;

    // The current time minus `days` days; a negative count is taken as 0, so the result
    // is never in the future.
    static void DaysAgo(YTime& time, platform::LONG days);

private:
    platform::LONGLONG seconds_;
};

// Join two 32-bit halves.
constexpr platform::LONGLONG MakeInt64(platform::DWORD low, platform::DWORD high) {
    return static_cast<platform::LONGLONG>((static_cast<platform::ULONGLONG>(high) << 32) | low);
}
constexpr platform::ULONGLONG FileTimeToUInt64(platform::DWORD low, platform::DWORD high) {
    return (static_cast<platform::ULONGLONG>(high) << 32) | low;
}

// Seconds since 1970 of a file time (signed, truncated towards zero).
platform::LONGLONG FileTimeToTime64(const platform::FILETIME& fileTime);
// The file time of seconds since 1970.
platform::FILETIME Time64ToFileTime(platform::LONGLONG seconds);

// Copies the calendar fields: month - 1, year - 1900, day of the year 0, daylight-saving
// flag -1.
void SystemTimeToTm(const platform::SYSTEMTIME& systemTime, std::tm& fields);
// The current local time as struct tm (through GetLocalTime and SystemTimeToTm).
void GetLocalTm(std::tm& fields);
