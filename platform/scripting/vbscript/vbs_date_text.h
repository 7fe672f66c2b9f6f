// Dates as the language writes them: the short-date form "M/d/yyyy" and the long-time form
// "h:mm:ss AM" (no leading zeros where the forms have none), the long date "dddd, MMMM d,
// yyyy" and the short time "HH:mm". A date's general text is its short date, then its long
// time unless it is midnight; a time alone (day 0) is its long time only.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace platform::vbscript {

enum class DateForm { kGeneral = 0, kLongDate = 1, kShortDate = 2, kLongTime = 3, kShortTime = 4 };

// The names of the days (0 Sunday to 6 Saturday) and of the months (1 to 12).
std::u16string_view DayName(int day);
std::u16string_view MonthName(int month);

// The date's text in the form; false for a date outside the calendar's range.
bool DateText(DATE date, DateForm form, std::u16string* text);

}  // namespace platform::vbscript
