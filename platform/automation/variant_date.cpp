// OLE dates: calendar times to and from days since 30 December 1899 (the proleptic
// Gregorian calendar throughout).
#include <cmath>
#include <cstdint>

#include "platform/automation/variant_internal.h"

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 back to 1899-12-30, the day of the date 0.0.
constexpr std::int64_t kDateEpochFromUnix = -25569;

// Days from 1970-01-01 to the date; a day past its month's end runs into the next month.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The calendar date of a count of days from 1970-01-01.
void CivilFromDays(std::int64_t days, std::int64_t* year, unsigned* month, unsigned* day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    *month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    *year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

}  // namespace

BOOL SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
    if (time == nullptr || date == nullptr) {
        return FALSE;
    }
    if (time->wYear < 100 || time->wYear > 9999 || time->wMonth < 1 || time->wMonth > 12 ||
        time->wDay < 1 || time->wDay > 31 || time->wHour > 23 || time->wMinute > 59 ||
        time->wSecond > 59) {
        return FALSE;
    }
    const std::int64_t days =
        DaysFromCivil(time->wYear, time->wMonth, time->wDay) - kDateEpochFromUnix;
    const double fraction =
        static_cast<double>(time->wHour * 3600 + time->wMinute * 60 + time->wSecond) /
        static_cast<double>(kSecondsPerDay);
    // Before the epoch the day counts down while the time of day still counts forward.
    *date = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return TRUE;
}

BOOL VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
    if (time == nullptr || !(date > variant_internal::kFirstInvalidDateBefore &&
                             date < variant_internal::kFirstInvalidDateAfter)) {
        return FALSE;
    }
    const double wholeDays = std::trunc(date);
    const auto seconds = static_cast<std::int64_t>(
        std::llround(std::fabs(date - wholeDays) * static_cast<double>(kSecondsPerDay)));
    // One line of seconds, so that a time rounded up to midnight moves to the next day.
    const std::int64_t total = static_cast<std::int64_t>(wholeDays) * kSecondsPerDay + seconds;
    std::int64_t days = total / kSecondsPerDay;
    std::int64_t secondOfDay = total % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const std::int64_t unixDays = days + kDateEpochFromUnix;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(unixDays, &year, &month, &day);
    if (year < 100 || year > 9999) {
        return FALSE;
    }
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    // 1970-01-01 was a Thursday (4).
    time->wDayOfWeek = static_cast<WORD>(((unixDays % 7) + 7 + 4) % 7);
    time->wHour = static_cast<WORD>(secondOfDay / 3600);
    time->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    time->wSecond = static_cast<WORD>(secondOfDay % 60);
    time->wMilliseconds = 0;
    return TRUE;
}

}  // namespace platform
