// The time-zone database as the platform's zone list and zone in force: TZif files read
// from the database folder, their rules given in the TZI form (time_zone.h).
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>

#include "platform/descriptor_bytes.h"
#include "platform/errors.h"
#include "platform/scoped_descriptor.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/time_zone.h"

namespace platform {

namespace {

// TZif files are a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxZoneFileSize = 1 << 20;

// Process-wide choices, read and written under `lock`; an empty string means that none was made
// and the environment or the default decides.
struct ZoneSettings {
    std::mutex lock;
    std::string folder;
    std::string zone;
};

ZoneSettings& Settings() {
    static ZoneSettings settings;
    return settings;
}

bool ReadSmallFile(const std::string& path, std::string* bytes) {
    const ScopedDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // zone.tab is read through here too, so the size limit holds for it as well as for TZif files.
    return file.Get() >= 0 && ReadAllBytes(file.Get(), kMaxZoneFileSize, *bytes) &&
           bytes->size() <= kMaxZoneFileSize;
}

// A database name: relative, no empty, "." or ".." segment.
bool IsZoneName(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    std::stringstream segments(name);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
    }
    // getline yields no empty last segment for "Europe/", so a trailing slash needs its own test.
    return name.back() != '/';
}

bool ZoneFromTzifFile(const std::string& path, TimeZoneEntry* entry) {
    std::string bytes, rule;
    return ReadSmallFile(path, &bytes) && PosixRuleFromTzif(bytes, &rule) &&
           TimeZoneFromPosixRule(rule, entry);
}

std::u16string DisplayName(LONG bias, const std::string& name) {
    // A bias is added to local time to get UTC, so its sign is the reverse of the one shown: -60
    // reads as +01:00 and 210 as -03:30. The sign is printed apart from the hours because a bias
    // of 30 has 0 hours and would lose it.
    const LONG east = -bias;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "(UTC%c%02d:%02d) ", east < 0 ? '-' : '+',
                  (east < 0 ? -east : east) / 60, (east < 0 ? -east : east) % 60);
    return ToUtf16(std::string(prefix) + name, CP_UTF8);
}

// The zone in force: the override, TZ, or /etc/localtime.
bool CurrentZone(TimeZoneEntry* entry) {
    std::string zone;
    {
        // The setting is copied and the lock released before the zone is read: ReadTimeZone calls
        // GetTimeZoneDatabaseFolder, which takes the same mutex, and holding it until then would
        // deadlock.
        std::lock_guard<std::mutex> guard(Settings().lock);
        zone = Settings().zone;
    }
    if (zone.empty()) {
        const char* tz = std::getenv("TZ");
        zone = tz ? tz : "";
    }
    if (zone.empty()) {
        return ZoneFromTzifFile("/etc/localtime", entry);
    }
    if (zone.front() == ':') {
        zone.erase(0, 1);
    }
    if (zone.front() == '/') {
        return ZoneFromTzifFile(zone, entry);
    }
    // A name such as "EST5EDT" can be both a database file and a rule; the file wins, and the text
    // is parsed as a rule only when no zone could be read by that name.
    return ReadTimeZone(zone, entry) || TimeZoneFromPosixRule(zone, entry);
}

// The day of a TZI rule (year 0) in the given year, as days since 1970.
std::chrono::sys_days RuleDay(int year, const SYSTEMTIME& rule) {
    using namespace std::chrono;
    const weekday day{rule.wDayOfWeek};
    // wDay is the occurrence within the month, not a date: in 2024, month 3 with day of week 0 and
    // wDay 5 gives Sunday 31 March, and month 11 with wDay 1 gives 3 November.
    const auto date = rule.wDay >= 5
                          ? sys_days{year_month_weekday_last{std::chrono::year{year},
                                                             month{rule.wMonth}, weekday_last{day}}}
                          : sys_days{year_month_weekday{std::chrono::year{year}, month{rule.wMonth},
                                                        weekday_indexed{day, rule.wDay}}};
    return date;
}

// Whether daylight time is in force now, from the rules alone.
bool DaylightNow(const REG_TZI_FORMAT& tzi) {
    using namespace std::chrono;
    const auto now = time_point_cast<minutes>(system_clock::now());
    // UTC is local time plus the bias, so the bias is subtracted; -60 puts the clock an hour
    // ahead. The year is then taken from this local time, since around New Year it can differ from
    // the UTC year.
    const auto standardLocal = now - minutes{tzi.Bias + tzi.StandardBias};
    const int year = static_cast<int>(year_month_day{floor<days>(standardLocal)}.year());
    const auto at = [year](const SYSTEMTIME& rule) {
        return RuleDay(year, rule) + hours{rule.wHour} + minutes{rule.wMinute};
    };
    const auto start = at(tzi.DaylightDate);
    // The end is given in daylight time; moved into standard time.
    const auto end = at(tzi.StandardDate) + minutes{tzi.DaylightBias - tzi.StandardBias};
    // With a start in October and an end in April, daylight time spans the turn of the year, so a
    // time after the start or before the end counts. The start itself is in daylight time, the end
    // is not.
    return start <= end ? standardLocal >= start && standardLocal < end
                        : standardLocal >= start || standardLocal < end;
}

}  // namespace

void SetTimeZoneDatabaseFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(Settings().lock);
    Settings().folder = folder;
}

std::string GetTimeZoneDatabaseFolder() {
    {
        std::lock_guard<std::mutex> guard(Settings().lock);
        if (!Settings().folder.empty()) {
            return Settings().folder;
        }
    }
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

void SetTimeZoneOverride(const std::string& zone) {
    std::lock_guard<std::mutex> guard(Settings().lock);
    Settings().zone = zone;
}

bool ReadTimeZone(const std::string& name, TimeZoneEntry* entry) {
    TimeZoneEntry zone;
    // The name is checked before it becomes part of a path. The result is built in a local entry,
    // so that *entry stays as it was on failure.
    if (!IsZoneName(name) || !ZoneFromTzifFile(GetTimeZoneDatabaseFolder() + "/" + name, &zone)) {
        return false;
    }
    zone.keyName = ToUtf16(name, CP_UTF8);
    zone.displayName = DisplayName(zone.tzi.Bias, name);
    *entry = std::move(zone);
    return true;
}

std::vector<TimeZoneEntry> EnumerateTimeZones() {
    std::vector<TimeZoneEntry> zones;
    std::string table;
    if (!ReadSmallFile(GetTimeZoneDatabaseFolder() + "/zone.tab", &table)) {
        return zones;
    }
    // Lines of "country<TAB>coordinates<TAB>name[<TAB>comment]"; '#' starts a comment.
    std::stringstream lines(table);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::stringstream fields(line);
        std::string country, coordinates, name;
        if (std::getline(fields, country, '\t') && std::getline(fields, coordinates, '\t') &&
            std::getline(fields, name, '\t')) {
            names.push_back(name);
        }
    }
    // UTC goes through ReadTimeZone like the rest, so it is left out when the database has no file
    // for it.
    names.push_back("UTC");
    for (const std::string& name : names) {
        TimeZoneEntry zone;
        if (ReadTimeZone(name, &zone)) {
            zones.push_back(std::move(zone));
        }
    }
    return zones;
}

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* information) {
    TimeZoneEntry zone;
    if (!information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    if (!CurrentZone(&zone)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return TIME_ZONE_ID_INVALID;
    }
    *information = TIME_ZONE_INFORMATION{};
    information->Bias = zone.tzi.Bias;
    information->StandardBias = zone.tzi.StandardBias;
    information->DaylightBias = zone.tzi.DaylightBias;
    information->StandardDate = zone.tzi.StandardDate;
    information->DaylightDate = zone.tzi.DaylightDate;
    const auto copyName = [](const std::u16string& name, char16_t* out) {
        // copy() writes no terminator; stopping at 31 characters leaves the last of the 32 as the
        // zero set above.
        name.copy(out, std::min<std::size_t>(name.size(), 31));
    };
    copyName(zone.standardName, information->StandardName);
    copyName(zone.daylightName, information->DaylightName);
    // Month 0 marks a zone without daylight time. It has to be caught before DaylightNow, since
    // RuleDay cannot make a date from it.
    if (zone.tzi.DaylightDate.wMonth == 0) {
        return TIME_ZONE_ID_UNKNOWN;
    }
    return DaylightNow(zone.tzi) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

}  // namespace platform
