// The clock: the current time as the platform's SYSTEMTIME (local or UTC) and FILETIME
// records, read from the system's real-time clock.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, and per second.
constexpr LONGLONG kFileTimeEpochOffset = 116444736000000000LL;
constexpr LONGLONG kFileTimeUnitsPerSecond = 10000000LL;

// A FILETIME as one count of 100-nanosecond intervals.
constexpr ULONGLONG FileTimeValue(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Two FILETIMEs are equal when their 64-bit values are.
constexpr bool operator==(const FILETIME& a, const FILETIME& b) {
    return FileTimeValue(a) == FileTimeValue(b);
}

// The FILETIME of a time in seconds and nanoseconds since 1970-01-01 UTC. Times before
// 1601, or too far ahead to count, have no FILETIME and give 0.
FILETIME FileTimeFromUnixTime(std::int64_t seconds, std::int64_t nanoseconds);
// Seconds and nanoseconds since 1970-01-01 UTC of a FILETIME.
void UnixTimeFromFileTime(const FILETIME& time, std::int64_t* seconds, std::int64_t* nanoseconds);

// Calendar fields of a FILETIME (UTC, proleptic Gregorian calendar) and back. The fields
// run from 1601-01-01 to 30827-12-31 with the milliseconds; the day of week is filled in
// and ignored on the way back. FALSE, with ERROR_INVALID_PARAMETER, for a FILETIME at or
// above 2^63 and for fields out of range or a day that its month does not have.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// The current local time, in the process's time zone (TZ).
void GetLocalTime(SYSTEMTIME* time);
// The current time in UTC.
void GetSystemTime(SYSTEMTIME* time);
// The current time in 100-nanosecond intervals since 1601-01-01 UTC.
void GetSystemTimeAsFileTime(FILETIME* time);

}  // namespace platform
