// Built-ins on dates and times: the clock (Now, Date, Time, Timer), the parts of a date
// (Year ... Second), and calendar arithmetic (DateAdd, DateDiff) with the intervals "yyyy"
// years, "q" quarters, "m" months, "y", "d" and "w" days, "ww" weeks, "h" hours, "n"
// minutes and "s" seconds. Months added keep the day where the month has it and take the
// month's last day where not.
#include <cmath>
#include <cstdint>

#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_date_text.h"
#include "platform/text.h"
#include "platform/time.h"

namespace platform::vbscript {

namespace {

// The units DateAdd and DateDiff switch on. kDay and kWeekday are the same to DateAdd, but
// DateDiff counts days for the first and whole weeks for the second. DatePart doesn't use them and
// compares the interval's text itself.
enum class Interval { kYear, kQuarter, kMonth, kDay, kWeekday, kWeek, kHour, kMinute, kSecond };

// Reads argument 0 and looks it up without regard to case. An unknown name is an invalid call and
// leaves `interval` as it was.
HRESULT IntervalOf(const BuiltinCall& call, Interval* interval) {
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    struct Entry {
        std::u16string_view name;
        Interval interval;
    };
    static constexpr Entry kIntervals[] = {
        {u"yyyy", Interval::kYear}, {u"q", Interval::kQuarter}, {u"m", Interval::kMonth},
        {u"y", Interval::kDay},     {u"d", Interval::kDay},     {u"w", Interval::kWeekday},
        {u"ww", Interval::kWeek},   {u"h", Interval::kHour},    {u"n", Interval::kMinute},
        {u"s", Interval::kSecond},
    };
    for (const Entry& entry : kIntervals) {
        if (CompareNoCase(text, entry.name) == 0) {
            *interval = entry.interval;
            return S_OK;
        }
    }
    return InvalidCall();
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar.
std::int64_t DayNumber(int year, int month, int day) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it can't shift the months before it.
    const int y = month <= 2 ? year - 1 : year;
    // An era is 400 years. Integer division truncates toward zero, so the 399 taken off a negative
    // year makes it round down: year -1 gives -400 / 400 = -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Months are numbered from March as 0, and (153 * m + 2) / 5 gives the days before month m.
    // For 1 April, m is 1, so 155 / 5 = 31 and the day of the year is 31 + 1 - 1 = 31, just after
    // the 31 days of March.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 Gregorian years. The product is made in 64 bits.
    return std::int64_t{era} * 146097 + dayOfEra;
}

// The month must be 1 to 12, as it indexes the table unchecked. Century years are leap only when
// 400 divides them: February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads an argument as a date and splits it into calendar fields. The built-ins that answer Null
// with Null test for it before they call this.
HRESULT DateArgument(const BuiltinCall& call, std::size_t index, SYSTEMTIME* time) {
    DATE date = 0.0;
    VBS_TRY(ToDate(call.Arg(index), &date));
    if (!VariantTimeToSystemTime(date, time)) {
        return InvalidCall();
    }
    return S_OK;
}

// The way back from calendar fields to a date value. `result` is written only when the fields
// convert; otherwise the call is invalid.
HRESULT MakeDateValue(const SYSTEMTIME& time, Value& result) {
    DATE date = 0.0;
    if (!SystemTimeToVariantTime(&time, &date)) {
        return InvalidCall();
    }
    result = Value::Date(date);
    return S_OK;
}

// One reading of the clock supplies the fields together, so a caller never mixes an hour from
// before a change with a minute from after it.
SYSTEMTIME LocalNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

HRESULT Now(BuiltinCall& call) {
    SYSTEMTIME now = LocalNow();
    now.wMilliseconds = 0;
    return MakeDateValue(now, call.result);
}

HRESULT Today(BuiltinCall& call) {
    SYSTEMTIME now = LocalNow();
    // With the time cleared the value is midnight, a DATE without a fraction.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    return MakeDateValue(now, call.result);
}

HRESULT TimeOfDay(BuiltinCall& call) {
    const SYSTEMTIME now = LocalNow();
    // A DATE keeps the time as a fraction of a day, so 18:00:00 gives 64800 / 86400 = 0.75 on day
    // 0. Milliseconds are dropped here, while Timer keeps them.
    call.result = Value::Date((now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond) / 86400.0);
    return S_OK;
}

// Timer: the seconds since midnight, with their fraction.
HRESULT Timer(BuiltinCall& call) {
    const SYSTEMTIME now = LocalNow();
    call.result = Value::Double(now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond +
                                now.wMilliseconds / 1000.0);
    return S_OK;
}

// Year, Month, Day, Hour, Minute and Second.
HRESULT Part(BuiltinCall& call, WORD SYSTEMTIME::*field) {
    // Null is answered before DateArgument is asked to convert it.
    if (call.Arg(0).vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    SYSTEMTIME time{};
    VBS_TRY(DateArgument(call, 0, &time));
    // The member pointer picks the field, so the six built-ins below differ only in what they
    // pass. The largest field, a year, fits a Short.
    call.result = Value::Short(static_cast<SHORT>(time.*field));
    return S_OK;
}

HRESULT Year(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wYear);
}
HRESULT Month(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wMonth);
}
HRESULT Day(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wDay);
}
HRESULT Hour(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wHour);
}
HRESULT Minute(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wMinute);
}
HRESULT Second(BuiltinCall& call) {
    return Part(call, &SYSTEMTIME::wSecond);
}

// The seconds from day 0 of the calendar to the time.
std::int64_t SecondsOf(const SYSTEMTIME& time) {
    // DayNumber returns 64 bits, which the product needs: a present-day date is over 60 billion
    // seconds from day 0. Milliseconds aren't counted.
    return DayNumber(time.wYear, time.wMonth, time.wDay) * 86400 + time.wHour * 3600 +
           time.wMinute * 60 + time.wSecond;
}

// The calendar date of a day number (the inverse of DayNumber).
void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
    // Rounds down for negative days too, matching the era in DayNumber.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<int>(days - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // 146096 - 100 + 4 - 1 = 145999, and 145999 / 365 = 399; without the last term it would be
    // 146000 and give year 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DayNumber. Day 31 gives 157 / 153 = 1, April, and the day below
    // becomes 31 - 31 + 1 = 1; day 30 gives 152 / 153 = 0, which is 31 March.
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    *month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    *year = static_cast<int>(yearOfEra + era * 400) + (*month <= 2 ? 1 : 0);
}

HRESULT FromSeconds(std::int64_t seconds, Value& result) {
    // Rounds the days down so that the rest is always 0 to 86399. For -1 second, days is -(86400 /
    // 86400) = -1 and the rest is 86399, or 23:59:59 of the day before.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t rest = seconds - days * 86400;
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, &year, &month, &day);
    // Checked before the casts below, since a WORD can't hold a negative year. 100 to 9999 are the
    // years a DATE covers.
    if (year < 100 || year > 9999) {
        return InvalidCall();
    }
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(rest / 3600);
    // Whole minutes, less the full hours: a rest of 3725 is 62 minutes, so minute 2, after hour 1
    // and before second 5.
    time.wMinute = static_cast<WORD>(rest / 60 % 60);
    time.wSecond = static_cast<WORD>(rest % 60);
    return MakeDateValue(time, result);
}

// Turns the interval into either months or seconds. Months have no fixed length and go through the
// calendar fields, while the other units are added as seconds. The interval and the amount are
// read first, so an error in either is raised even when the date is Null.
HRESULT DateAdd(BuiltinCall& call) {
    Interval interval{};
    VBS_TRY(IntervalOf(call, &interval));
    double amount = 0.0;
    VBS_TRY(ToDouble(call.Arg(1), &amount));
    if (call.Arg(2).vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    SYSTEMTIME time{};
    VBS_TRY(DateArgument(call, 2, &time));
    // A fraction is dropped toward zero: 1.9 adds 1 and -1.9 adds -1.
    const double whole = std::trunc(amount);
    // Checked while still a double, because casting one that doesn't fit an integer is undefined.
    // The limit also keeps the products below well within 64 bits, the largest being 1e9 weeks in
    // seconds.
    if (std::fabs(whole) > 1e9) {
        return InvalidCall();
    }
    const auto count = static_cast<std::int64_t>(whole);
    std::int64_t months = 0;
    std::int64_t seconds = 0;
    switch (interval) {
        case Interval::kYear:
            months = count * 12;
            break;
        case Interval::kQuarter:
            months = count * 3;
            break;
        case Interval::kMonth:
            months = count;
            break;
        case Interval::kDay:
        // "w" adds calendar days just as "d" does; weekends aren't skipped.
        case Interval::kWeekday:
            seconds = count * 86400;
            break;
        case Interval::kWeek:
            seconds = count * 7 * 86400;
            break;
        case Interval::kHour:
            seconds = count * 3600;
            break;
        case Interval::kMinute:
            seconds = count * 60;
            break;
        case Interval::kSecond:
            seconds = count;
            break;
    }
    // When no months are added, even for "m" with an amount of 0, the code falls to the last line,
    // which adds 0 seconds.
    if (months != 0) {
        // Months since January of year 0. 31 January 2023 plus one month is 2023 * 12 + 0 + 1 =
        // 24277, which splits below into year 2023 and remainder 1, February. The range check
        // keeps the total positive, so / and % split it correctly.
        const std::int64_t total = std::int64_t{time.wYear} * 12 + (time.wMonth - 1) + months;
        if (total < 100 * 12 || total > 9999 * 12 + 11) {
            return InvalidCall();
        }
        time.wYear = static_cast<WORD>(total / 12);
        time.wMonth = static_cast<WORD>(total % 12 + 1);
        // Needs the new year and month set above, because the length of February depends on both.
        // In the example the day becomes min(31, 28) = 28.
        time.wDay =
            static_cast<WORD>(std::min<int>(time.wDay, DaysInMonth(time.wYear, time.wMonth)));
        return MakeDateValue(time, call.result);
    }
    // The time of day is part of the sum, so added hours carry over midnight: 23:00 plus 2 hours
    // is 01:00 of the next day.
    return FromSeconds(SecondsOf(time) + seconds, call.result);
}

// Division that rounds down, where C++ truncates toward zero: -1 by 7 gives -1, not 0. `b` must
// not be 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Counts from the first date to the second, negative when the second is earlier. Most units count
// the boundaries crossed rather than the full units elapsed, so 31 December to 1 January is
// already one year.
HRESULT DateDiff(BuiltinCall& call) {
    Interval interval{};
    VBS_TRY(IntervalOf(call, &interval));
    LONG firstDay = 1;  // vbSunday
    // The first day of the week is checked whatever the interval, though only "ww" uses it. A bad
    // one is an error even when a date is Null, as that test comes later.
    VBS_TRY(OptionalLong(call, 3, 1, &firstDay));
    if (firstDay < 0 || firstDay > 7) {
        return InvalidCall();
    }
    if (firstDay == 0) {
        firstDay = 1;
    }
    if (call.Arg(1).vt == VT_NULL || call.Arg(2).vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    SYSTEMTIME from{};
    SYSTEMTIME to{};
    VBS_TRY(DateArgument(call, 1, &from));
    VBS_TRY(DateArgument(call, 2, &to));
    const std::int64_t fromDay = DayNumber(from.wYear, from.wMonth, from.wDay);
    const std::int64_t toDay = DayNumber(to.wYear, to.wMonth, to.wDay);
    std::int64_t difference = 0;
    switch (interval) {
        case Interval::kYear:
            difference = to.wYear - from.wYear;
            break;
        case Interval::kQuarter:
            // Numbers the quarters in one running count: 31 March to 1 April goes from quarter 0
            // to quarter 1 of the same year and gives 1.
            difference =
                (to.wYear * 4 + (to.wMonth - 1) / 3) - (from.wYear * 4 + (from.wMonth - 1) / 3);
            break;
        case Interval::kMonth:
            difference = (to.wYear * 12 + to.wMonth) - (from.wYear * 12 + from.wMonth);
            break;
        case Interval::kDay:
            difference = toDay - fromDay;
            break;
        case Interval::kWeekday:
            // Whole weeks elapsed, cut toward zero: 6 days give 0 and 7 give 1, whatever weekday
            // they start on.
            difference = (toDay - fromDay) / 7;
            break;
        case Interval::kWeek: {
            // Calendar weeks: the first days of the week passed between the two dates. Day
            // 0 of the day numbers was a Wednesday (3 counting from Sunday as 0).
            const std::int64_t shift = 3 - (firstDay - 1);
            // The shift makes the quotient step up on each first day of the week. With Sunday
            // first it is 3: day 3, a Saturday, gives 6 / 7 = 0 and day 4, a Sunday, gives 7 / 7 =
            // 1, so one day apart can count as one week.
            difference = FloorDivide(toDay + shift, 7) - FloorDivide(fromDay + shift, 7);
            break;
        }
        case Interval::kHour:
            // Only the hour fields are compared, so 10:59 to 11:01 gives 1.
            difference = (toDay * 24 + to.wHour) - (fromDay * 24 + from.wHour);
            break;
        case Interval::kMinute:
            difference = (toDay * 1440 + to.wHour * 60 + to.wMinute) -
                         (fromDay * 1440 + from.wHour * 60 + from.wMinute);
            break;
        case Interval::kSecond:
            difference = SecondsOf(to) - SecondsOf(from);
            break;
    }
    // Seconds can pass the range of a Long after about 68 years, so the 64-bit difference is
    // checked before it is narrowed.
    if (difference > 2147483647 || difference < -2147483647 - 1) {
        return ScodeOfNumber(kOverflow);
    }
    call.result = Value::Long(static_cast<LONG>(difference));
    return S_OK;
}

// For a positive `b` the result is 0 to b - 1 even when `a` is negative: -1 modulo 7 is 6.
std::int64_t FloorModulo(std::int64_t a, std::int64_t b) {
    return a - FloorDivide(a, b) * b;
}

// The day number of 30 December 1899, day 0 of a DATE.
constexpr std::int64_t kDateEpochDay = 693899;

// DateSerial(year, month, day): months and days past their ranges carry into the next
// (or back into the previous) month and year; years 0 to 29 are 2000 to 2029, 30 to 99 are
// 1930 to 1999.
HRESULT DateSerial(BuiltinCall& call) {
    LONG year = 0;
    LONG month = 0;
    LONG day = 0;
    VBS_TRY(LongArg(call, 0, &year));
    VBS_TRY(LongArg(call, 1, &month));
    VBS_TRY(LongArg(call, 2, &day));
    if (year >= 0 && year < 30) {
        year += 2000;
    } else if (year >= 30 && year < 100) {
        year += 1900;
    }
    // Counts months from January of year 0, in 64 bits so that a large year can't overflow. Month
    // 0 of 2024 gives 24287, which rounds down to year 2023 with 11 left over, so December 2023.
    const std::int64_t months = std::int64_t{year} * 12 + (month - 1);
    const std::int64_t wholeYear = FloorDivide(months, 12);
    const int monthOfYear = static_cast<int>(months - wholeYear * 12) + 1;
    if (wholeYear < 100 || wholeYear > 9999) {
        return InvalidCall();
    }
    // Starts from the first of the month and adds the days as a plain count, which does the
    // carrying: day 0 of March 2024 is one day before 1 March, 29 February.
    const std::int64_t days =
        DayNumber(static_cast<int>(wholeYear), monthOfYear, 1) - kDateEpochDay + (day - 1);
    call.result = Value::Date(static_cast<DATE>(days));
    return S_OK;
}

// TimeSerial(hour, minute, second): the time of day; parts past their ranges carry.
HRESULT TimeSerial(BuiltinCall& call) {
    LONG hour = 0;
    LONG minute = 0;
    LONG second = 0;
    VBS_TRY(LongArg(call, 0, &hour));
    VBS_TRY(LongArg(call, 1, &minute));
    VBS_TRY(LongArg(call, 2, &second));
    // Worked out in doubles, so large parts can't overflow a LONG. Hour 1 with minute -30 gives
    // 3600 - 1800 = 1800 seconds, or 00:30.
    const double seconds = hour * 3600.0 + minute * 60.0 + second;
    call.result = Value::Date(seconds / 86400.0);
    return S_OK;
}

// The day of the week of a DATE from 1 (the first day, Sunday unless `firstDay` says
// another) to 7.
LONG WeekdayOf(DATE date, LONG firstDay) {
    const auto day = static_cast<std::int64_t>(std::floor(date));
    // Day 0 gives 6 + 1 = 7, Saturday, and day 1 gives 0 + 1 = 1, Sunday.
    const LONG sundayBased = static_cast<LONG>(FloorModulo(day + 6, 7)) + 1;  // 0 was a Saturday
    // Recounts from the chosen first day. With Monday (2) first, a Monday gives 0 + 1 = 1 and a
    // Sunday gives -1 modulo 7, 6, plus 1 = 7.
    return static_cast<LONG>(FloorModulo(sundayBased - firstDay, 7)) + 1;
}

// Left out or 0 means Sunday, and anything else outside 1 to 7 is an invalid call. After a failure
// `firstDay` may hold the rejected number.
HRESULT FirstDayArgument(const BuiltinCall& call, std::size_t index, LONG* firstDay) {
    VBS_TRY(OptionalLong(call, index, 1, firstDay));
    if (*firstDay == 0) {
        *firstDay = 1;  // vbUseSystemDayOfWeek: the week starts on Sunday
    }
    return *firstDay >= 1 && *firstDay <= 7 ? S_OK : InvalidCall();
}

HRESULT Weekday(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    DATE date = 0;
    LONG firstDay = 1;
    VBS_TRY(ToDate(call.Arg(0), &date));
    VBS_TRY(FirstDayArgument(call, 1, &firstDay));
    call.result = Value::Short(static_cast<SHORT>(WeekdayOf(date, firstDay)));
    return S_OK;
}

// Reads what WeekdayName and MonthName share: a number from 1 to `count`, and whether to shorten
// the name, which is false when left out.
HRESULT NameArgument(const BuiltinCall& call, LONG count, LONG* number, bool* abbreviate) {
    VBS_TRY(LongArg(call, 0, number));
    *abbreviate = false;
    if (call.Has(1)) {
        VBS_TRY(ToBoolean(call.Arg(1), abbreviate));
    }
    return *number >= 1 && *number <= count ? S_OK : InvalidCall();
}

// WeekdayName(day[, abbreviate[, firstDay]]): day 1 is the first day of the week.
HRESULT WeekdayName(BuiltinCall& call) {
    LONG day = 0;
    bool abbreviate = false;
    LONG firstDay = 1;
    VBS_TRY(NameArgument(call, 7, &day, &abbreviate));
    VBS_TRY(FirstDayArgument(call, 2, &firstDay));
    // Both numbers count from 1, so each loses 1: day 1 with Monday (2) first passes 1. The sum
    // runs from 0 to 12, past the end of one week.
    const std::u16string_view name = DayName(day - 1 + firstDay - 1);
    return ReturnText(call, abbreviate ? name.substr(0, 3) : name);
}

// MonthName(month[, abbreviate]).
HRESULT MonthName(BuiltinCall& call) {
    LONG month = 0;
    bool abbreviate = false;
    VBS_TRY(NameArgument(call, 12, &month, &abbreviate));
    // The qualifier is needed: inside this function the plain name finds the built-in itself,
    // which hides the helper of the same name.
    const std::u16string_view name = vbscript::MonthName(month);
    return ReturnText(call, abbreviate ? name.substr(0, 3) : name);
}

// IsDate(value): a date, or a text that reads as one.
HRESULT IsDate(BuiltinCall& call) {
    // The table marks this built-in as taking raw arguments, so a variable arrives as a reference
    // and must be followed before its type is tested.
    const VARIANT& value = Deref(call.Arg(0));
    DATE date = 0;
    // A text is tried by converting it, and a failure becomes False instead of an error. Values of
    // other types, numbers included, are False without a try.
    call.result = Value::Boolean(value.vt == VT_DATE ||
                                 (value.vt == VT_BSTR && SUCCEEDED(ToDate(value, &date))));
    return S_OK;
}

HRESULT CDate(BuiltinCall& call) {
    return ConvertTo(call.Arg(0), VT_DATE, call.result);
}

// DateValue and TimeValue: the date without its time, the time without its date.
HRESULT DatePartOf(BuiltinCall& call, bool datePart) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    DATE date = 0;
    VBS_TRY(ToDate(call.Arg(0), &date));
    // Before day 0 a DATE has a negative day, but its fraction still counts forward from midnight:
    // -1.25 is 06:00 on 29 December 1899. Truncating gives day -1, and the absolute difference
    // gives the time 0.25; rounding down would give the wrong day.
    const double day = std::trunc(date);
    const double time = std::fabs(date - day);
    call.result = Value::Date(datePart ? day : time);
    return S_OK;
}

// DatePart(interval, date[, firstDay[, firstWeek]]): "yyyy" the year, "q" the quarter, "m"
// the month, "y" the day of the year, "d" the day of the month, "w" the day of the week
// (from firstDay), "ww" the week of the year (the week holding 1 January being week 1),
// "h", "n" and "s" the hour, minute and second. Only the first week that holds 1 January is
// known.
HRESULT DatePart(BuiltinCall& call) {
    // Kept as text because IntervalOf maps "y" and "d" to one value, while here they are the day
    // of the year and the day of the month.
    std::u16string interval;
    VBS_TRY(TextArg(call, 0, &interval));
    LONG firstDay = 1;
    VBS_TRY(FirstDayArgument(call, 2, &firstDay));
    // The interval's name is only matched at the end, so a Null date gives Null even with an
    // unknown interval. In DateAdd and DateDiff the unknown interval fails first.
    if (IsNullArg(call, 1)) {
        call.result = Value::Null();
        return S_OK;
    }
    DATE date = 0;
    SYSTEMTIME time{};
    VBS_TRY(ToDate(call.Arg(1), &date));
    VBS_TRY(DateArgument(call, 1, &time));
    const std::int64_t day = DayNumber(time.wYear, time.wMonth, time.wDay);
    // 1 January is day 1, and 31 December is 365 or 366.
    const std::int64_t dayOfYear = day - DayNumber(time.wYear, 1, 1) + 1;
    // The values are all worked out before the name is matched. For "ww", the days of week 1 that
    // fall before 1 January are added first: 2025 began on a Wednesday, so with Sunday first 3 are
    // added, 4 January gives 6 / 7 + 1 = 1 and 5 January gives 7 / 7 + 1 = 2.
    const struct {
        std::u16string_view name;
        LONG value;
    } parts[] = {
        {u"yyyy", time.wYear},
        {u"q", (time.wMonth - 1) / 3 + 1},
        {u"m", time.wMonth},
        {u"y", static_cast<LONG>(dayOfYear)},
        {u"d", time.wDay},
        {u"w", WeekdayOf(date, firstDay)},
        {u"ww",
         static_cast<LONG>(
             (dayOfYear - 1 +
              (WeekdayOf(static_cast<DATE>(DayNumber(time.wYear, 1, 1) - kDateEpochDay), firstDay) -
               1)) /
                 7 +
             1)},
        {u"h", time.wHour},
        {u"n", time.wMinute},
        {u"s", time.wSecond},
    };
    for (const auto& part : parts) {
        if (CompareNoCase(interval, part.name) == 0) {
            call.result = Value::Long(part.value);
            return S_OK;
        }
    }
    return InvalidCall();
}

HRESULT DateValue(BuiltinCall& call) {
    return DatePartOf(call, true);
}

HRESULT TimeValue(BuiltinCall& call) {
    return DatePartOf(call, false);
}

// Each row gives the name, the fewest and most arguments, and the function. The functions read
// their required arguments without asking Has, and Arg doesn't check its index, so a minimum must
// not be lowered without changing the function too.
constexpr Builtin kDateBuiltins[] = {
    {u"Now", 0, 0, Now},
    {u"Date", 0, 0, Today},
    {u"Time", 0, 0, TimeOfDay},
    {u"Timer", 0, 0, Timer},
    {u"Year", 1, 1, Year},
    {u"Month", 1, 1, Month},
    {u"Day", 1, 1, Day},
    {u"Hour", 1, 1, Hour},
    {u"Minute", 1, 1, Minute},
    {u"Second", 1, 1, Second},
    {u"DateAdd", 3, 3, DateAdd},
    {u"DateDiff", 3, 5, DateDiff},
    {u"DatePart", 2, 4, DatePart},
    {u"DateSerial", 3, 3, DateSerial},
    {u"TimeSerial", 3, 3, TimeSerial},
    {u"Weekday", 1, 2, Weekday},
    {u"WeekdayName", 1, 3, WeekdayName},
    {u"MonthName", 1, 2, MonthName},
    {u"IsDate", 1, 1, IsDate, true},
    {u"CDate", 1, 1, CDate},
    {u"DateValue", 1, 1, DateValue},
    {u"TimeValue", 1, 1, TimeValue},
};

}  // namespace

std::span<const Builtin> DateBuiltins() {
    return kDateBuiltins;
}

}  // namespace platform::vbscript
