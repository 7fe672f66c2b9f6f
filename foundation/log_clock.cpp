// The system clock of the log destinations and the local time of a file time.
#include "foundation/log_clock.h"

#include <ctime>

#include "foundation/time_values.h"
#include "platform/time.h"

using namespace platform;

namespace {

// Reads the current UTC time through a stateless clock object and turns a UTC file time into
// broken-down local time. The tm fields carry whole seconds only, so the milliseconds come from
// the file time itself.
class SystemLogClock final : public ILogClock {
public:
    FILETIME GetSystemTimeAsFileTime() const override {
        FILETIME now{};
        platform::GetSystemTimeAsFileTime(&now);
        return now;
    }
};

}  // namespace

const ILogClock& GetSystemLogClock() {
    static const SystemLogClock clock;
    return clock;
}

SYSTEMTIME LocalTimeOf(const FILETIME& time) {
    SYSTEMTIME local{};
    std::tm fields{};
    if (YTime(FileTimeToTime64(time)).GetLocalTm(&fields) == nullptr) {
        return local;
    }
    const ULONGLONG units = FileTimeToUInt64(time.dwLowDateTime, time.dwHighDateTime);
    local.wYear = static_cast<WORD>(fields.tm_year + 1900);
    local.wMonth = static_cast<WORD>(fields.tm_mon + 1);
    local.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    local.wDay = static_cast<WORD>(fields.tm_mday);
    local.wHour = static_cast<WORD>(fields.tm_hour);
    local.wMinute = static_cast<WORD>(fields.tm_min);
    local.wSecond = static_cast<WORD>(fields.tm_sec);
    // A file time counts units of 100 ns, so 10000 of them make a millisecond: 12345678 units are
    // 1234 ms, and % 1000 leaves 234.
    local.wMilliseconds = static_cast<WORD>(units / 10000 % 1000);
    return local;
}
