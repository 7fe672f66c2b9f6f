// The clock over clock_gettime, with the calendar fields from localtime_r and gmtime_r.
#include "platform/time.h"

#include <time.h>

#include <cstdint>

namespace platform {

namespace {

// One reading supplies both the seconds and the nanoseconds, so the fields a caller derives from
// them belong to the same instant.
timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void FillSystemTime(const tm& fields, long nanoseconds, SYSTEMTIME* time) {
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and leaves
    // as 2024 and 3.
    time->wYear = static_cast<WORD>(fields.tm_year + 1900);
    time->wMonth = static_cast<WORD>(fields.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    time->wDay = static_cast<WORD>(fields.tm_mday);
    time->wHour = static_cast<WORD>(fields.tm_hour);
    time->wMinute = static_cast<WORD>(fields.tm_min);
    // A leap second reads as the last second of its minute.
    time->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    // The division drops the rest: 999999999 nanoseconds give 999, never 1000.
    time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
    const timespec now = Now();
    tm fields{};
    tzset();  // follow a change of TZ, as mktime does
    localtime_r(&now.tv_sec, &fields);
    FillSystemTime(fields, now.tv_nsec, time);
}

void GetSystemTime(SYSTEMTIME* time) {
    const timespec now = Now();
    tm fields{};
    gmtime_r(&now.tv_sec, &fields);
    FillSystemTime(fields, now.tv_nsec, time);
}

void GetSystemTimeAsFileTime(FILETIME* time) {
    const timespec now = Now();
    *time = FileTimeFromUnixTime(now.tv_sec, now.tv_nsec);
}

FILETIME FileTimeFromUnixTime(std::int64_t seconds, std::int64_t nanoseconds) {
    std::int64_t value = 0;
    // The range is tested on the seconds, before the multiplication could overflow; the 1 taken
    // from the upper limit leaves room for the nanoseconds of the last second.
    if (seconds >= -kFileTimeEpochOffset / kFileTimeUnitsPerSecond &&
        seconds <= (INT64_MAX - kFileTimeEpochOffset) / kFileTimeUnitsPerSecond - 1) {
        value = seconds * kFileTimeUnitsPerSecond + nanoseconds / 100 + kFileTimeEpochOffset;
    }
    const auto bits = static_cast<std::uint64_t>(value);
    return {static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

void UnixTimeFromFileTime(const FILETIME& time, std::int64_t* seconds, std::int64_t* nanoseconds) {
    const std::uint64_t value = FileTimeValue(time);
    // The split is made on the unsigned count from 1601, so the remainder is not negative even
    // before 1970: 116444735999999999 gives -1 seconds and 999999900 nanoseconds.
    const auto since1601 = static_cast<std::int64_t>(value / kFileTimeUnitsPerSecond);
    *seconds = since1601 - kFileTimeEpochOffset / kFileTimeUnitsPerSecond;
    *nanoseconds = static_cast<std::int64_t>(value % kFileTimeUnitsPerSecond) * 100;
}

}  // namespace platform
