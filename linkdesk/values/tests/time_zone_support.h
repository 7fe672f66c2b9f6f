// Shared by the time tests: the committed zone database and reading its zones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linkdesk/values/time_zone_list.h"
#include "platform/time.h"

// Gives the time tests a fixed zone database and short ways to build their inputs. The fixture
// points the platform layer at the committed zone files, Zone reads one of them into the structure
// the calendar functions take, and FileTimeOf builds the instants to compare.
inline std::filesystem::path ValuesFixture(const std::string& name) {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / name;
}

// Pins the zone database to the committed fixture folder, and the zone in force to none.
class PinnedZonesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetTimeZoneDatabaseFolder(ValuesFixture("zoneinfo").string());
    }
    // Both settings outlive the test object, so an override set by one test would otherwise reach
    // the next.
    void TearDown() override {
        platform::SetTimeZoneDatabaseFolder("");
        platform::SetTimeZoneOverride("");
    }

    // The zone names are left blank, as only biases and dates are copied. A zone that cannot be
    // read fails the test but does not stop it.
    static platform::TIME_ZONE_INFORMATION Zone(const std::string& name) {
        platform::TimeZoneEntry entry;
        EXPECT_TRUE(platform::ReadTimeZone(name, &entry)) << name;
        platform::TIME_ZONE_INFORMATION zone{};
        zone.Bias = entry.tzi.Bias;
        zone.StandardBias = entry.tzi.StandardBias;
        zone.DaylightBias = entry.tzi.DaylightBias;
        zone.StandardDate = entry.tzi.StandardDate;
        zone.DaylightDate = entry.tzi.DaylightDate;
        return zone;
    }
};

// The weekday is passed as 0 because the conversion ignores it.
inline platform::FILETIME FileTimeOf(int year, int month, int day, int hour, int minute) {
    const platform::SYSTEMTIME fields{static_cast<platform::WORD>(year),
                                      static_cast<platform::WORD>(month),
                                      0,
                                      static_cast<platform::WORD>(day),
                                      static_cast<platform::WORD>(hour),
                                      static_cast<platform::WORD>(minute),
                                      0,
                                      0};
    platform::FILETIME time{};
    EXPECT_TRUE(platform::SystemTimeToFileTime(&fields, &time));
    return time;
}
