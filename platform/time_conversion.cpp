// FILETIME to and from calendar fields, on the calendar of std::chrono.
#include <chrono>
#include <cstdint>

#include "platform/errors.h"
#include "platform/time.h"

namespace platform {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// 1601-01-01 as days from 1970-01-01.
constexpr std::int64_t kDaysTo1601 = -134774;
constexpr ULONGLONG kUnitsPerMillisecond = 10000;
// 86400 seconds of 10000000 units each.
constexpr ULONGLONG kUnitsPerDay = 864000000000ULL;

BOOL InvalidTimeParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    if (!fileTime || !systemTime) {
        return InvalidTimeParameter();
    }
    const ULONGLONG value = FileTimeValue(*fileTime);
    // Refusing the top bit also bounds the day count, which keeps the year within what
    // std::chrono::year can hold.
    if (value >> 63) {
        return InvalidTimeParameter();
    }
    // Whole days since 1601 pick the date and the remainder the time of day: 116444736000000000 is
    // exactly 134774 days, which kDaysTo1601 turns into day 0, 1970-01-01.
    const auto dayCount = static_cast<std::int64_t>(value / kUnitsPerDay);
    // Units below a millisecond are dropped here, so a FILETIME taken to fields and back can come
    // out up to 9999 units smaller.
    const ULONGLONG milliseconds = value % kUnitsPerDay / kUnitsPerMillisecond;
    const sys_days day{days{dayCount + kDaysTo1601}};
    const std::chrono::year_month_day date{day};
    const std::chrono::weekday weekday{day};
    systemTime->wYear = static_cast<WORD>(static_cast<int>(date.year()));
    systemTime->wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    systemTime->wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    systemTime->wDayOfWeek = static_cast<WORD>(weekday.c_encoding());
    systemTime->wHour = static_cast<WORD>(milliseconds / 3600000);
    systemTime->wMinute = static_cast<WORD>(milliseconds / 60000 % 60);
    systemTime->wSecond = static_cast<WORD>(milliseconds / 1000 % 60);
    systemTime->wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
    if (!systemTime || !fileTime) {
        return InvalidTimeParameter();
    }
    const SYSTEMTIME& t = *systemTime;
    const std::chrono::year_month_day date{std::chrono::year{t.wYear}, std::chrono::month{t.wMonth},
                                           std::chrono::day{t.wDay}};
    // ok() judges the day against its month and year, so 29 February passes for 2024 and fails for
    // 2023. wDayOfWeek is not looked at.
    if (t.wYear < 1601 || t.wYear > 30827 || !date.ok() || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return InvalidTimeParameter();
    }
    // Subtracting the negative kDaysTo1601 makes the count start at 1601: 1970-01-01 gives 134774
    // and 1601-01-01 gives 0. The year check above keeps it from going negative, which the
    // unsigned cast below relies on.
    const std::int64_t dayCount = sys_days{date}.time_since_epoch().count() - kDaysTo1601;
    const ULONGLONG milliseconds =
        ((static_cast<ULONGLONG>(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 1000 +
        t.wMilliseconds;
    const ULONGLONG value =
        static_cast<ULONGLONG>(dayCount) * kUnitsPerDay + milliseconds * kUnitsPerMillisecond;
    fileTime->dwLowDateTime = static_cast<DWORD>(value);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return TRUE;
}

}  // namespace platform
