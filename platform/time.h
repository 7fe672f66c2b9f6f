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

// The FILETIME of a time in seconds and nanoseconds since 1970-01-01 UTC. Times before
// 1601, or too far ahead to count, have no FILETIME and give 0.
FILETIME FileTimeFromUnixTime(std::int64_t seconds, std::int64_t nanoseconds);
// Seconds and nanoseconds since 1970-01-01 UTC of a FILETIME.
void UnixTimeFromFileTime(const FILETIME& time, std::int64_t* seconds, std::int64_t* nanoseconds);

// The current local time, in the process's time zone (TZ).
void GetLocalTime(SYSTEMTIME* time);
// The current time in UTC.
void GetSystemTime(SYSTEMTIME* time);
// The current time in 100-nanosecond intervals since 1601-01-01 UTC.
void GetSystemTimeAsFileTime(FILETIME* time);

}  // namespace platform
