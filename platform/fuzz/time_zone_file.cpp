// Fuzzes the reading of a zone's rules: the bytes as a TZif file, and the text as a POSIX
// TZ rule. Reading must never crash or read outside the bytes; a rule that parses gives
// transition rules the TZI form can hold (months 1-12, day of week 0-6, occurrence 1-5,
// a time of day).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fuzz/fuzz_support.h"
#include "platform/time_zone.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 16;

void CheckRule(const platform::SYSTEMTIME& rule) {
    if (rule.wMonth == 0) {
        return;
    }
    fuzz::Check(rule.wMonth <= 12 && rule.wDayOfWeek <= 6 && rule.wDay >= 1 && rule.wDay <= 5 &&
                rule.wHour <= 23 && rule.wMinute <= 59 && rule.wSecond <= 59);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string rule;
    if (!platform::PosixRuleFromTzif(bytes, &rule)) {
        rule = bytes;
    }
    platform::TimeZoneEntry zone;
    if (platform::TimeZoneFromPosixRule(rule, &zone)) {
        CheckRule(zone.tzi.StandardDate);
        CheckRule(zone.tzi.DaylightDate);
    }
    return 0;
}
