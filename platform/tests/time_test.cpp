// Tests of the clock: local and UTC calendar times agree with each other and with the
// file time.
#include "platform/time.h"
#include "platform/tests/scoped_environment.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace {

using namespace platform;

int MinuteOfDay(const SYSTEMTIME& time) {
    return time.wHour * 60 + time.wMinute;
}

// Runs in a zone 5 hours and 30 minutes east of UTC without daylight saving, and puts the
// previous zone back afterwards.
class ClockTest : public testing::Test {
private:
    ScopedTimeZone zone_{"IST-5:30"};
};

TEST_F(ClockTest, LocalTimeIsUtcPlusTheZoneOffset) {
    // Retried when a minute boundary falls between the two readings.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SYSTEMTIME utc{};
        SYSTEMTIME local{};
        GetSystemTime(&utc);
        GetLocalTime(&local);
        if ((utc.wMinute + 30) % 60 != local.wMinute) {
            continue;
        }
        EXPECT_EQ((MinuteOfDay(utc) + 330) % 1440, MinuteOfDay(local));
        EXPECT_GE(local.wMonth, 1);
        EXPECT_LE(local.wMonth, 12);
        EXPECT_LE(local.wDayOfWeek, 6);
        EXPECT_LT(local.wMilliseconds, 1000);
        return;
    }
    FAIL() << "the clock kept crossing minute boundaries";
}

TEST(FileTimeClockTest, CountsFrom1601InHundredNanoseconds) {
    FILETIME first{};
    FILETIME second{};
    const ULONGLONG before = static_cast<ULONGLONG>(time(nullptr));
    GetSystemTimeAsFileTime(&first);
    GetSystemTimeAsFileTime(&second);
    EXPECT_LE(FileTimeValue(first), FileTimeValue(second));
    const ULONGLONG seconds = (FileTimeValue(first) - 116444736000000000ULL) / 10000000ULL;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, before + 5);
}

}  // namespace
