// Decimal parsing with strict 32-bit ranges, and the version text.
#include "foundation/string_numbers.h"

#include <climits>
#include <cstdint>

#include "platform/text.h"

namespace {

// A decimal number as strtol reads it: white space, a sign, digits. The magnitude stops
// growing once it is beyond every 32-bit value.
struct DecimalText {
    bool negative = false;
    bool anyDigit = false;
    std::uint64_t magnitude = 0;
    int used = 0;
};

// The digits are gathered as an unsigned magnitude with the sign kept apart, so ParseLong and
// ParseULong can each apply their own range to the same reading.
DecimalText ReadDecimal(const char16_t* text) {
    constexpr std::uint64_t kBeyond32Bits = 0x100000000;
    DecimalText number;
    const char16_t* p = text;
    while (platform::iswspace(*p)) {
        ++p;
    }
    if (*p == u'-' || *p == u'+') {
        number.negative = *p == u'-';
        ++p;
    }
    const char16_t* digits = p;
    while (*p >= u'0' && *p <= u'9') {
        // A digit is taken in only while the magnitude is below 2^32, so the largest value reached
        // is 4294967295 * 10 + 9 = 42949672959, far inside 64 bits. Further digits are still
        // stepped over and count as consumed.
        if (number.magnitude < kBeyond32Bits) {
            number.magnitude = number.magnitude * 10 + static_cast<std::uint64_t>(*p - u'0');
        }
        ++p;
    }
    number.anyDigit = p != digits;
    // Without a digit `used` stays 0, even when white space or a sign was passed: "  -x" consumes
    // nothing.
    if (number.anyDigit) {
        const std::ptrdiff_t consumed = p - text;
        number.used = consumed > INT_MAX ? INT_MAX : static_cast<int>(consumed);
    }
    return number;
}

}  // namespace

bool ParseLong(const char16_t* text, platform::LONG* value, int* used) {
    const DecimalText number = text ? ReadDecimal(text) : DecimalText{};
    bool inRange = true;
    std::int64_t result = 0;
    if (number.negative) {
        // The negative side reaches one further than the positive: 2147483648 is accepted here and
        // gives -2147483648, but is out of range without the minus sign.
        inRange = number.magnitude <= std::uint64_t{1} << 31;
        result = inRange ? -static_cast<std::int64_t>(number.magnitude) : INT32_MIN;
    } else {
        inRange = number.magnitude <= INT32_MAX;
        result = inRange ? static_cast<std::int64_t>(number.magnitude) : INT32_MAX;
    }
    *value = static_cast<platform::LONG>(result);
    if (used != nullptr) {
        *used = number.used;
    }
    return number.anyDigit && inRange;
}

bool ParseULong(const char16_t* text, platform::ULONG* value, int* used) {
    const DecimalText number = text ? ReadDecimal(text) : DecimalText{};
    const bool inRange = number.magnitude <= UINT32_MAX;
    std::uint32_t result = inRange ? static_cast<std::uint32_t>(number.magnitude) : UINT32_MAX;
    if (number.negative && inRange) {
        // Unsigned subtraction wraps, so "-1" stores 4294967295. The function still returns false
        // for it, as it does for "-0".
        result = 0u - result;
    }
    *value = result;
    if (used != nullptr) {
        *used = number.used;
    }
    return number.anyDigit && inRange && !number.negative;
}

YUnicodeString YVersion::Format() const {
    YUnicodeString text;
    text.Format(u"%1!d!.%2!d!.%3!d! (%4!s!build %5!d!)", majorNumber, minorNumber, patchNumber, u"",
                buildNumber);
    return text;
}
