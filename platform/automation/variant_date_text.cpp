// The text forms of dates used by VariantChangeType: one fixed, locale-independent form
// written ("MM/dd/yyyy HH:mm:ss"), a few unambiguous forms read.
#include <cstdio>

#include "platform/automation/variant_internal.h"
#include "platform/text.h"

namespace platform::variant_internal {

namespace {

// Turns a DATE into text and text back into a DATE, with a SYSTEMTIME as the middle step both
// ways. ParseDate trims the text, lets ReadDate and ReadTime fill a SYSTEMTIME preset to 30
// December 1899, and converts it once the date checks pass. Both readers share one DateReader
// whose position is not put back on failure, so Restart must come between a failed date and the
// attempt to read a time. FormatDate leaves out the date on 30 December 1899 and the time at
// midnight.
bool IsLeapYear(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12 because it indexes the table; ParseDate tests that range earlier in the
// same condition. February 1900 has 28 days (divisible by 100 but not by 400), February 2000 has
// 29.
unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads the text left to right.
class DateReader {
public:
    explicit DateReader(std::u16string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }
    // The 0 returned at the end matches no digit or separator, so callers need no end test of
    // their own. AtEnd compares positions, so a null character inside the text does not count as
    // its end.
    char16_t Peek() const { return AtEnd() ? 0 : text_[position_]; }
    // Reads the character when it is next.
    bool Take(char16_t c) {
        if (Peek() != c) {
            return false;
        }
        ++position_;
        return true;
    }
    // Reads 1 to `maxDigits` decimal digits.
    bool Number(unsigned maxDigits, unsigned* value) {
        unsigned digits = 0;
        *value = 0;
        while (digits < maxDigits && Peek() >= u'0' && Peek() <= u'9') {
            *value = *value * 10 + static_cast<unsigned>(Peek() - u'0');
            ++position_;
            ++digits;
        }
        // A digit left over after `maxDigits` is a failure, not the start of the next field:
        // "12345" read with a limit of 4 stops at 1234, sees the 5 and returns false.
        return digits != 0 && !(Peek() >= u'0' && Peek() <= u'9');
    }
    void Restart() { position_ = 0; }

private:
    std::u16string_view text_;
    std::size_t position_ = 0;
};

// "M/d/yyyy" or "yyyy-M-d".
bool ReadDate(DateReader& reader, SYSTEMTIME* time) {
    unsigned first = 0;
    unsigned second = 0;
    unsigned third = 0;
    // Four digits are allowed because this may be a year or a month. "2024/1/5" therefore passes
    // here with month 2024 and is turned down by ParseDate's range check.
    if (!reader.Number(4, &first)) {
        return false;
    }
    if (reader.Take(u'/')) {
        if (!reader.Number(2, &second) || !reader.Take(u'/') || !reader.Number(4, &third)) {
            return false;
        }
        // The fields are written only once the whole form has matched, so after a failure the
        // caller's preset date is still intact for a text that holds just a time.
        time->wMonth = static_cast<WORD>(first);
        time->wDay = static_cast<WORD>(second);
        time->wYear = static_cast<WORD>(third);
        return true;
    }
    if (reader.Take(u'-')) {
        if (!reader.Number(2, &second) || !reader.Take(u'-') || !reader.Number(2, &third)) {
            return false;
        }
        time->wYear = static_cast<WORD>(first);
        time->wMonth = static_cast<WORD>(second);
        time->wDay = static_cast<WORD>(third);
        return true;
    }
    return false;
}

// "H:mm" or "H:mm:ss".
bool ReadTime(DateReader& reader, SYSTEMTIME* time) {
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    if (!reader.Number(2, &hour) || !reader.Take(u':') || !reader.Number(2, &minute)) {
        return false;
    }
    // Seconds are optional, but a second colon makes them required: "12:30" is read with 0
    // seconds, "12:30:" fails.
    if (reader.Take(u':') && !reader.Number(2, &second)) {
        return false;
    }
    time->wHour = static_cast<WORD>(hour);
    time->wMinute = static_cast<WORD>(minute);
    time->wSecond = static_cast<WORD>(second);
    return true;
}

void AppendAscii(std::u16string* text, const char* ascii) {
    for (; *ascii != 0; ++ascii) {
        text->push_back(static_cast<char16_t>(*ascii));
    }
}

}  // namespace

// The result is a view into the caller's characters, so it lives only as long as they do. Text
// that is all white space gives an empty view.
std::u16string_view TrimWhite(std::u16string_view text) {
    while (!text.empty() && iswspace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && iswspace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

HRESULT FormatDate(DATE date, std::u16string* text) {
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time)) {
        return E_INVALIDARG;
    }
    // 30 December 1899 is day 0, so 0.5 is written as "12:00:00" and 1.5 as "12/31/1899 12:00:00".
    // Day 0 at midnight is both cases at once; the time wins and gives "00:00:00", never an empty
    // text.
    const bool timeOnly = time.wYear == 1899 && time.wMonth == 12 && time.wDay == 30;
    const bool dateOnly = time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0;
    char buffer[32];
    text->clear();
    if (!timeOnly) {
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04u", unsigned{time.wMonth},
                      unsigned{time.wDay}, unsigned{time.wYear});
        AppendAscii(text, buffer);
    }
    if (timeOnly || !dateOnly) {
        std::snprintf(buffer, sizeof buffer, "%s%02u:%02u:%02u", timeOnly ? "" : " ",
                      unsigned{time.wHour}, unsigned{time.wMinute}, unsigned{time.wSecond});
        AppendAscii(text, buffer);
    }
    return S_OK;
}

HRESULT ParseDate(std::u16string_view text, DATE* date) {
    DateReader reader(TrimWhite(text));
    SYSTEMTIME time{};
    // Day 0 stands in for a missing date, so "12:00" alone becomes 0.5.
    time.wYear = 1899;
    time.wMonth = 12;
    time.wDay = 30;
    if (ReadDate(reader, &time)) {
        if (!reader.AtEnd()) {
            // The time follows one 'T' or one or more spaces.
            bool separated = reader.Take(u'T');
            if (!separated) {
                while (reader.Take(u' ')) {
                    separated = true;
                }
            }
            if (!separated || !ReadTime(reader, &time)) {
                return DISP_E_TYPEMISMATCH;
            }
        }
    } else {
        // ReadDate has already consumed the leading digits: for "12:30" the reader stands at the
        // colon, and the hour would be lost without going back.
        reader.Restart();
        if (!ReadTime(reader, &time)) {
            return DISP_E_TYPEMISMATCH;
        }
    }
    // A day past its month's end would run into the next month: in text it is an error.
    if (!reader.AtEnd() || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
        time.wYear < 100 || time.wDay > DaysInMonth(time.wYear, time.wMonth) ||
        !SystemTimeToVariantTime(&time, date)) {
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

}  // namespace platform::variant_internal
