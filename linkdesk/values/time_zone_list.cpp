// The zone list and the time-zone arithmetic.
#include "linkdesk/values/time_zone_list.h"

#include "platform/automation/variant.h"
#include "platform/time.h"

namespace {

// Builds the sorted zone list and does zone arithmetic on FILETIME values, taken as 64-bit counts
// of 100-nanosecond units so that minutes and days become integer sums. GetTransitionTime walks a
// month's days, using DaysInMonth and GetDayOfWeek, to turn a rule into a moment. IsDaylightTime
// compares the start and end moments with the time asked about, GetTimeZoneBias picks the bias
// from its answer, and LocalTimeToUtc adds that bias.
constexpr platform::LONGLONG kUnitsPerMinute = 600000000;
constexpr platform::ULONGLONG kUnitsPerDay = 864000000000ULL;

platform::FILETIME FileTimeOf(platform::ULONGLONG value) {
    return {static_cast<platform::DWORD>(value), static_cast<platform::DWORD>(value >> 32)};
}

bool HasDaylightRules(const platform::TIME_ZONE_INFORMATION& zone) {
    return zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0;
}

// A transition rule in the year: its absolute date, or its day in that year.
bool RuleTime(int year, const platform::SYSTEMTIME& rule, platform::FILETIME& out) {
    if (rule.wYear != 0) {
        return platform::SystemTimeToFileTime(&rule, &out);
    }
    return GetTransitionTime(year, rule, out);
}

}  // namespace

// --- YTimeZone --------------------------------------------------------------------------------

YTimeZone::YTimeZone() {
    for (const platform::TimeZoneEntry& entry : platform::EnumerateTimeZones()) {
        if (entry.keyName.size() < 2 || entry.keyName.size() > 31) {
            continue;
        }
        TimeZoneValues zone;
        zone.keyName = entry.keyName.c_str();
        // A zone without a standard name takes its key name; an empty daylight name stays empty.
        zone.standardName =
            entry.standardName.empty() ? entry.keyName.c_str() : entry.standardName.c_str();
        zone.daylightName = entry.daylightName.c_str();
        zone.displayName = entry.displayName.c_str();
        platform::TIME_ZONE_INFORMATION& info = zone.information;
        info.Bias = entry.tzi.Bias;
        info.StandardBias = entry.tzi.StandardBias;
        info.DaylightBias = entry.tzi.DaylightBias;
        info.StandardDate = entry.tzi.StandardDate;
        info.DaylightDate = entry.tzi.DaylightDate;
        int at = 0;
        // Stopping at the first bias that is not larger puts a zone before its equals: with 300
        // and 60 listed, another 60 goes in at index 1.
        while (at < zones_.GetSize() && zones_[at].information.Bias > info.Bias) {
            ++at;
        }
        zones_.InsertAt(at, zone);
    }
}

YTimeZone::~YTimeZone() = default;

const TimeZoneValues* YTimeZone::GetZone(int index) const {
    // The list is filled only in the constructor, so the pointer stays good as long as this object
    // lives.
    return index >= 0 && index < zones_.GetSize() ? &zones_[index] : nullptr;
}

const char16_t* YTimeZone::GetKeyName(int index) const {
    const TimeZoneValues* zone = GetZone(index);
    return zone ? static_cast<const char16_t*>(zone->keyName) : nullptr;
}

const char16_t* YTimeZone::GetDisplayName(int index) const {
    const TimeZoneValues* zone = GetZone(index);
    return zone ? static_cast<const char16_t*>(zone->displayName) : nullptr;
}

// --- Arithmetic -------------------------------------------------------------------------------

bool DaysInMonth(int year, int month, int& days) {
    if (year < 0 || year > 0xFFFF || month < 1 || month > 12) {
        return false;
    }
    // The length is the distance from the first of this month to the first of the next, so leap
    // years come from the platform's conversion: February 2024 gives 29.
    const platform::SYSTEMTIME first{
        static_cast<platform::WORD>(year), static_cast<platform::WORD>(month), 0, 1, 0, 0, 0, 0};
    platform::SYSTEMTIME next = first;
    next.wMonth = static_cast<platform::WORD>(month == 12 ? 1 : month + 1);
    next.wYear = static_cast<platform::WORD>(month == 12 ? year + 1 : year);
    platform::FILETIME start{}, end{};
    // December 65535 is refused because the next year does not fit the 16-bit field and would wrap
    // to 0.
    if ((month == 12 && year == 0xFFFF) || !platform::SystemTimeToFileTime(&first, &start) ||
        !platform::SystemTimeToFileTime(&next, &end)) {
        return false;
    }
    days = static_cast<int>((platform::FileTimeValue(end) - platform::FileTimeValue(start)) /
                            kUnitsPerDay);
    return true;
}

bool GetDayOfWeek(const platform::SYSTEMTIME& time, int& dayOfWeek) {
    platform::DATE date = 0;
    platform::SYSTEMTIME back{};
    // Converting to a variant date and back supplies the day of week, whatever the caller's
    // wDayOfWeek holds. The comparison below refuses a date that comes back changed.
    if (!platform::SystemTimeToVariantTime(&time, &date) ||
        !platform::VariantTimeToSystemTime(date, &back)) {
        return false;
    }
    if (back.wYear != time.wYear || back.wMonth != time.wMonth || back.wDay != time.wDay ||
        back.wHour != time.wHour || back.wMinute != time.wMinute || back.wSecond != time.wSecond) {
        return false;
    }
    dayOfWeek = back.wDayOfWeek;
    return true;
}

bool AddMinutes(platform::LONGLONG minutes, const platform::FILETIME& time,
                platform::FILETIME& out) {
    platform::LONGLONG delta = 0;
    if (__builtin_mul_overflow(minutes, kUnitsPerMinute, &delta)) {
        return false;
    }
    const platform::ULONGLONG value = platform::FileTimeValue(time);
    platform::ULONGLONG result = 0;
    // Each sign has its own unsigned operation, so a result below zero or above 64 bits is caught
    // instead of wrapping. Subtracting from 0ULL gives the size of a negative delta without a
    // signed negation that could overflow.
    const bool overflow =
        delta >= 0 ? __builtin_add_overflow(value, static_cast<platform::ULONGLONG>(delta), &result)
                   : __builtin_sub_overflow(value, 0ULL - static_cast<platform::ULONGLONG>(delta),
                                            &result);
    if (overflow) {
        return false;
    }
    out = FileTimeOf(result);
    return true;
}

bool SubtractMinutes(platform::LONGLONG minutes, const platform::FILETIME& time,
                     platform::FILETIME& out) {
    // The smallest 64-bit value has no positive counterpart, so it cannot be negated.
    if (minutes == INT64_MIN) {
        return false;
    }
    return AddMinutes(-minutes, time, out);
}

bool GetTransitionTime(int year, const platform::SYSTEMTIME& rule, platform::FILETIME& out) {
    int days = 0;
    if (rule.wDayOfWeek > 6 || rule.wDay < 1 || rule.wDay > 5 ||
        !DaysInMonth(year, rule.wMonth, days)) {
        return false;
    }
    int matches = 0;
    // Each match overwrites the result until the asked occurrence is reached, so 5 means the last
    // one: for Sundays it gives 31 March 2024, the fifth, but 25 February 2024, the fourth and
    // last.
    for (int day = 1; day <= days && matches < rule.wDay; ++day) {
        // The copy keeps the rule's time of day; its wDay, an occurrence number in the rule, is
        // replaced by a calendar day.
        platform::SYSTEMTIME date = rule;
        date.wYear = static_cast<platform::WORD>(year);
        date.wDay = static_cast<platform::WORD>(day);
        int dayOfWeek = 0;
        if (!GetDayOfWeek(date, dayOfWeek)) {
            return false;
        }
        if (dayOfWeek != rule.wDayOfWeek) {
            continue;
        }
        if (!platform::SystemTimeToFileTime(&date, &out)) {
            return false;
        }
        ++matches;
    }
    return matches > 0;
}

bool IsDaylightTime(const platform::TIME_ZONE_INFORMATION& zone, const platform::FILETIME* utc) {
    if (!HasDaylightRules(zone)) {
        return false;
    }
    platform::FILETIME now{};
    if (!utc) {
        platform::GetSystemTimeAsFileTime(&now);
        utc = &now;
    }
    // Local standard time decides the start; local daylight time the end, whose rule is
    // given in the daylight wall-clock time.
    platform::FILETIME standard{}, daylight{};
    platform::SYSTEMTIME fields{};
    // Local time is UTC minus the bias. With Bias 300, StandardBias 0 and DaylightBias -60, 12:00
    // UTC becomes 07:00 standard and 08:00 daylight time.
    if (!SubtractMinutes(zone.Bias + zone.StandardBias, *utc, standard) ||
        !SubtractMinutes(zone.Bias + zone.DaylightBias, *utc, daylight) ||
        !platform::FileTimeToSystemTime(&standard, &fields)) {
        return false;
    }
    platform::FILETIME start{}, end{};
    // Both rules are placed in the local standard year, which near New Year can differ from the
    // UTC year.
    if (!RuleTime(fields.wYear, zone.DaylightDate, start) ||
        !RuleTime(fields.wYear, zone.StandardDate, end)) {
        return false;
    }
    const auto s = platform::FileTimeValue(start), e = platform::FileTimeValue(end);
    const auto l = platform::FileTimeValue(standard), d = platform::FileTimeValue(daylight);
    // When the start comes first, the time must lie between the two. When the end comes first, as
    // in southern zones, daylight time spans New Year and either test is enough: with a start in
    // October and an end in April, January passes the first, November the second and July neither.
    return s <= e ? (s <= l && d < e) : (d < e || l >= s);
}

bool GetTimeZoneBias(const platform::TIME_ZONE_INFORMATION* zone, const platform::FILETIME& time,
                     platform::LONG& bias, int mode) {
    platform::TIME_ZONE_INFORMATION system{};
    if (!zone) {
        if (platform::GetTimeZoneInformation(&system) == platform::TIME_ZONE_ID_INVALID) {
            return false;
        }
        zone = &system;
    }
    // A zone without daylight rules gets its standard bias even when the mode asks for daylight
    // time, and so does a negative mode when IsDaylightTime fails.
    const bool daylight =
        HasDaylightRules(*zone) && (mode > 0 || (mode < 0 && IsDaylightTime(*zone, &time)));
    bias = zone->Bias + (daylight ? zone->DaylightBias : zone->StandardBias);
    return true;
}

bool LocalTimeToUtc(const platform::TIME_ZONE_INFORMATION* zone, const platform::FILETIME& local,
                    platform::FILETIME& utc, int mode) {
    platform::LONG bias = 0;
    // The output is written only when both steps succeed; with a bias of 300, 07:00 local gives
    // 12:00 UTC.
    return GetTimeZoneBias(zone, local, bias, mode) && AddMinutes(bias, local, utc);
}
