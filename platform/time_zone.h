// Time zones: the platform's zone records, the system's zone in force
// (GetTimeZoneInformation), and the list of known zones that the registry's "Time Zones"
// key holds on the desktop platform, served here from the system's time-zone database.
//
// The database is the folder of TZif files (tzdata). A zone's rules are taken from the
// POSIX TZ rule at the end of its TZif file (version 2 and later), which describes the
// zone's current standard time and daylight-time transitions, and are given in the
// platform's 44-byte TZI form: the bias (UTC = local + bias, in minutes), the standard and
// daylight biases added to it, and the two transitions as SYSTEMTIME rules (year 0,
// month, day of week, occurrence 1-5 where 5 is the last, time of day in the local time
// then in force). The known zones are those of the database's zone.tab, and UTC.
//
// What the TZI form cannot hold, and how it is approximated:
// - a transition time outside 0:00-23:59 (Greenland's "/-1", Chile's "/24", Israel's
//   "/26") moves the rule's day of week by whole days and keeps its occurrence, which is
//   the same day except in months where the shift crosses an occurrence boundary;
// - a transition named by day of the year (the "Jn" and "n" forms) is not representable:
//   such a zone is given without daylight time;
// - the zone's history: only the current rules are known.
//
// The folder and the zone in force can be pinned (tests): the folder is the one set by
// SetTimeZoneDatabaseFolder, else $TZDIR, else /usr/share/zoneinfo; the zone in force is
// the one set by SetTimeZoneOverride, else $TZ (a database name, optionally after ':', an
// absolute TZif path, or a POSIX rule itself), else /etc/localtime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct TIME_ZONE_INFORMATION {
    LONG Bias;
    char16_t StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    char16_t DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172);

// The registry's "TZI" value of a zone.
struct REG_TZI_FORMAT {
    LONG Bias;
    LONG StandardBias;
    LONG DaylightBias;
    SYSTEMTIME StandardDate;
    SYSTEMTIME DaylightDate;
};
static_assert(sizeof(REG_TZI_FORMAT) == 44);

constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// One known zone, as the "Time Zones" key gives it.
struct TimeZoneEntry {
    std::u16string keyName;       // the database name, "Europe/Berlin"
    std::u16string standardName;  // the abbreviation of standard time, "CET"
    std::u16string daylightName;  // of daylight time, "CEST"; empty without daylight time
    std::u16string displayName;   // "(UTC+01:00) Europe/Berlin"
    REG_TZI_FORMAT tzi{};
};

// Empty restores the default.
void SetTimeZoneDatabaseFolder(const std::string& folder);
std::string GetTimeZoneDatabaseFolder();
void SetTimeZoneOverride(const std::string& zone);

// The zone of a POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3"); false when the rule does not
// parse. The key and display names are left for the caller.
bool TimeZoneFromPosixRule(std::string_view rule, TimeZoneEntry* entry);
// The POSIX rule at the end of a TZif file's bytes; false for bytes that are not a TZif
// file of version 2 or later with a rule.
bool PosixRuleFromTzif(std::string_view bytes, std::string* rule);
// The zone of that name in the database (names with "." segments are refused).
bool ReadTimeZone(const std::string& name, TimeZoneEntry* entry);
// The known zones in the order of zone.tab, then UTC; empty when the database has no
// zone.tab. Zones whose file does not read are left out.
std::vector<TimeZoneEntry> EnumerateTimeZones();

// The zone in force. TIME_ZONE_ID_UNKNOWN for a zone without daylight time, otherwise
// whether daylight time is in force now; TIME_ZONE_ID_INVALID, with ERROR_FILE_NOT_FOUND,
// when the zone cannot be read.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* information);

}  // namespace platform
