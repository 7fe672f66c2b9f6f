// Time values: span arithmetic, local-time conversions, formatting and the FILETIME forms.
#include "foundation/time_values.h"

#include <time.h>

#include <limits>
#include <string>

#include "platform/text.h"
#include "platform/time.h"

using platform::LONG;
using platform::LONGLONG;

namespace {

// Turns counts of whole seconds into calendar fields, text and 100-nanosecond file times, and
// back. Adding or subtracting a span goes through the two saturating helpers, so a result past
// either end of the 64-bit range stops there. The local-time path runs from the stored count
// through YTime::GetLocalTm, which also supplies the fields for Format; the constructor from
// calendar fields goes the other way through mktime. The file-time functions shift the origin
// between 1601 and 1970 in unsigned arithmetic.
LONGLONG SaturatingAdd(LONGLONG a, LONGLONG b) {
    LONGLONG sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of b alone tells
        // which end was passed.
        return b > 0 ? std::numeric_limits<LONGLONG>::max() : std::numeric_limits<LONGLONG>::min();
    }
    return sum;
}

LONGLONG SaturatingSubtract(LONGLONG a, LONGLONG b) {
    LONGLONG difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Taking away a negative b moves upward: 0 minus the smallest value would be one above the
        // largest, so the largest is returned.
        return b < 0 ? std::numeric_limits<LONGLONG>::max() : std::numeric_limits<LONGLONG>::min();
    }
    return difference;
}

}  // namespace

// Days and hours are widened before multiplying: 30000 days are 2,592,000,000 seconds, more than a
// 32-bit LONG holds.
YTimeSpan::YTimeSpan(LONG days, LONG hours, LONG minutes, LONG seconds)
    : seconds_((LONGLONG{days} * 1440 + LONGLONG{hours} * 60 + minutes) * 60 + seconds) {}

// A span of 3725 seconds has 62 total minutes and 1 total hour, which leaves 2 here and 5 in
// GetSeconds. Division truncates towards zero, so a negative span gives parts that are zero or
// negative.
LONG YTimeSpan::GetMinutes() const {
    return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60);
}

LONG YTimeSpan::GetSeconds() const {
    return static_cast<LONG>(seconds_ - GetTotalMinutes() * 60);
}

YTime::YTime(int year, int month, int day, int hour, int minute, int second, int daylightSaving) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = daylightSaving;
    // mktime normalises fields outside their range, so 32 January becomes 1 February. Its failure
    // value -1 is also the second before 1970, so the two look alike to a caller.
    seconds_ = static_cast<LONGLONG>(mktime(&fields));
}

YTime YTime::GetCurrentTime() {
    // The system clock itself, as the file times are read: time() reads a coarser clock that
    // can still show the second before.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The nanoseconds are dropped, which rounds down to the second already begun.
    return YTime(static_cast<LONGLONG>(now.tv_sec));
}

YTime YTime::operator-(const YTimeSpan& span) const {
    return YTime(SaturatingSubtract(seconds_, span.GetTotalSeconds()));
}

YTime YTime::operator+(const YTimeSpan& span) const {
    return YTime(SaturatingAdd(seconds_, span.GetTotalSeconds()));
}

YTime& YTime::operator+=(const YTimeSpan& span) {
    seconds_ = SaturatingAdd(seconds_, span.GetTotalSeconds());
    return *this;
}

const std::tm* YTime::GetLocalTm(std::tm* fields) const {
    // One buffer per thread serves all YTime objects, so converting another value on the same
    // thread overwrites what an earlier returned pointer shows.
    thread_local std::tm result;
    const time_t value = static_cast<time_t>(seconds_);
    tzset();  // follow a change of TZ, as mktime does
    if (localtime_r(&value, &result) == nullptr) {
        return nullptr;
    }
    if (fields != nullptr) {
        *fields = result;
    }
    return &result;
}

YUnicodeString YTime::Format(const char16_t* format) const {
    std::tm fields{};
    if (format == nullptr || *format == 0 || GetLocalTm(&fields) == nullptr) {
        return YUnicodeString();
    }
    const std::string narrowFormat = platform::FromUtf16(format, platform::CP_ACP);
    // strftime gives 0 both for a result that does not fit and for an empty one, so the
    // buffer grows up to a bound no format of that length can exceed.
    const std::size_t limit = 256 + narrowFormat.size() * 256;
    std::string text;
    // For the two-byte format "%Y" the limit is 768, so sizes 256 and 512 are tried. A format
    // whose result is really empty runs out of sizes and ends in the empty string below.
    for (std::size_t size = 256; size <= limit; size *= 2) {
        text.resize(size);
        const std::size_t length = strftime(text.data(), size, narrowFormat.c_str(), &fields);
        if (length != 0) {
            text.resize(length);
            const std::u16string wide = platform::ToUtf16(text, platform::CP_ACP);
            return ToYUnicodeString(wide);
        }
    }
    return YUnicodeString();
}

void YTime::DaysAgo(YTime& time, LONG days) {
    // A day is 86400 seconds here, so the local hour of the result can shift across a
    // daylight-saving change.
    time = GetCurrentTime() - YTimeSpan(days < 0 ? 0 : days, 0, 0, 0);
}

LONGLONG FileTimeToTime64(const platform::FILETIME& fileTime) {
    const platform::ULONGLONG intervals =
        FileTimeToUInt64(fileTime.dwLowDateTime, fileTime.dwHighDateTime);
    // Unsigned subtraction, then signed: a file time before 1970 gives a negative count.
    const LONGLONG sinceEpoch = static_cast<LONGLONG>(
        intervals - static_cast<platform::ULONGLONG>(platform::kFileTimeEpochOffset));
    // Half a second before 1970 is -5,000,000 intervals and gives 0, not -1.
    return sinceEpoch / platform::kFileTimeUnitsPerSecond;
}

platform::FILETIME Time64ToFileTime(LONGLONG seconds) {
    // A negative count wraps in the unsigned product and the offset wraps it back: -1 second ends
    // up 10,000,000 intervals below the offset.
    const platform::ULONGLONG intervals =
        static_cast<platform::ULONGLONG>(seconds) * platform::kFileTimeUnitsPerSecond +
        static_cast<platform::ULONGLONG>(platform::kFileTimeEpochOffset);
    return platform::FILETIME{static_cast<platform::DWORD>(intervals),
                              static_cast<platform::DWORD>(intervals >> 32)};
}

void SystemTimeToTm(const platform::SYSTEMTIME& systemTime, std::tm& fields) {
    fields = std::tm{};
    fields.tm_sec = systemTime.wSecond;
    fields.tm_min = systemTime.wMinute;
    fields.tm_hour = systemTime.wHour;
    fields.tm_mday = systemTime.wDay;
    fields.tm_mon = systemTime.wMonth - 1;
    fields.tm_year = systemTime.wYear - 1900;
    fields.tm_wday = systemTime.wDayOfWeek;
    // SYSTEMTIME has neither a day of the year nor a daylight-saving flag: 0 is only a filler, and
    // -1 leaves the decision to mktime.
    fields.tm_yday = 0;
    fields.tm_isdst = -1;
}

void GetLocalTm(std::tm& fields) {
    platform::SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    SystemTimeToTm(now, fields);
}
