// The text forms of dates.
#include "platform/scripting/vbscript/vbs_date_text.h"

#include <cstdio>

#include "platform/text.h"
#include "platform/time.h"

namespace platform::vbscript {
namespace {

// Writes dates as fixed English text, whatever the user's locale. DateText splits a DATE into
// calendar fields once and passes them to the builder for the form asked for, joining short date
// and long time for the general form. The name tables serve both LongDate and the public name
// lookups, which wrap an index outside the range. Builders work in narrow characters, and DateText
// widens the finished text at the end.
constexpr std::u16string_view kDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
constexpr std::u16string_view kMonthNames[] = {u"January",   u"February", u"March",    u"April",
                                               u"May",       u"June",     u"July",     u"August",
                                               u"September", u"October",  u"November", u"December"};

// Narrows one character at a time, which is right only for characters below 128, as in the name
// tables.
std::string Ascii(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

std::string ShortDate(const SYSTEMTIME& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u/%u", unsigned{time.wMonth}, unsigned{time.wDay},
                  unsigned{time.wYear});
    return text;
}

std::string LongDate(const SYSTEMTIME& time) {
    char text[64];
    // wMonth counts from 1 and the table from 0: adding 11 modulo 12 turns January's 1 into 0 and
    // December's 12 into 11.
    std::snprintf(text, sizeof text, "%s, %s %u, %u", Ascii(kDayNames[time.wDayOfWeek % 7]).c_str(),
                  Ascii(kMonthNames[(time.wMonth + 11) % 12]).c_str(), unsigned{time.wDay},
                  unsigned{time.wYear});
    return text;
}

std::string LongTime(const SYSTEMTIME& time) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells the halves of the day
    // apart.
    const unsigned hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u %s", hour, unsigned{time.wMinute},
                  unsigned{time.wSecond}, time.wHour < 12 ? "AM" : "PM");
    return text;
}

std::string ShortTime(const SYSTEMTIME& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned{time.wHour}, unsigned{time.wMinute});
    return text;
}

}  // namespace

std::u16string_view DayName(int day) {
    // The remainder keeps the sign of `day`, so 7 is added and a second remainder taken: -1 gives
    // 6, Saturday, and 7 gives 0, Sunday.
    return kDayNames[((day % 7) + 7) % 7];
}

std::u16string_view MonthName(int month) {
    // Wraps like DayName after shifting to a zero-based index: 13 gives January and 0 gives
    // December.
    return kMonthNames[((month - 1) % 12 + 12) % 12];
}

bool DateText(DATE date, DateForm form, std::u16string* text) {
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time)) {
        return false;
    }
    std::string written;
    switch (form) {
        case DateForm::kGeneral: {
            // Day 0 is 30 December 1899. This is tested before midnight, so 0.0 reads "12:00:00
            // AM" and not as a date, while 2.0 reads "1/1/1900".
            const bool timeOnly = time.wYear == 1899 && time.wMonth == 12 && time.wDay == 30;
            const bool midnight = time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0;
            written = timeOnly   ? LongTime(time)
                      : midnight ? ShortDate(time)
                                 : ShortDate(time) + " " + LongTime(time);
            break;
        }
        case DateForm::kLongDate:
            written = LongDate(time);
            break;
        case DateForm::kShortDate:
            written = ShortDate(time);
            break;
        case DateForm::kLongTime:
            written = LongTime(time);
            break;
        case DateForm::kShortTime:
            written = ShortTime(time);
            break;
    }
    *text = ToUtf16(written, CP_UTF8);
    return true;
}

}  // namespace platform::vbscript
