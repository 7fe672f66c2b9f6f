// The DWORD kind: reading and writing the stored number, the text forms, and the VARIANT
// conversions of the 32-bit options.
#include "linkdesk/values/profile_dword.h"

#include <algorithm>
#include <cstdint>

#include "foundation/messages.h"
#include "linkdesk/values/text_scan.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// strtoul-style reading: white space, a sign, digits of the radix; the magnitude saturates
// at 2^33 (beyond every 32-bit result). `negative` receives the sign.
std::uint64_t ReadRadixMagnitude(const char* text, int radix, bool& negative) {
    // Set before the early return, so the caller's flag is defined for a null text or a bad radix
    // too.
    negative = false;
    if (!text || radix < 2 || radix > 36) {
        return 0;
    }
    while (platform::isspace(*text)) {
        ++text;
    }
    // One sign at most is taken: in "+-5" the minus is no digit, and the result is 0.
    if (*text == '+' || *text == '-') {
        negative = *text++ == '-';
    }
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    for (;; ++text) {
        const char c = platform::tolower(*text);
        // Letters count from 10, and 99 is above every accepted radix, so the ending zero stops
        // the loop like any other non-digit. In "12x" with radix 10, x counts as 33 and 12 is
        // returned.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : 99;
        if (digit >= radix) {
            return magnitude;
        }
        // Capping at each step keeps the product far below 2^64 even for radix 36, so a digit
        // string of any length cannot overflow. A capped value stays capped, as the radix is at
        // least 2.
        magnitude = std::min(kSaturated, magnitude * static_cast<unsigned>(radix) + digit);
    }
}

}  // namespace

bool YProfileDword::ReadValue(YProfileKey& key, const YUnicodeString& name,
                              platform::DWORD& value) {
    return key.GetDword(name, value);
}

bool YProfileDword::WriteValue(YProfileKey& key, const YUnicodeString& name,
                               platform::DWORD value) {
    return FinishSave(key.SetDword(name, value));
}

platform::LONG YProfileDword::ParseSigned(const char* text, int radix) {
    bool negative = false;
    const std::uint64_t magnitude = ReadRadixMagnitude(text, radix, negative);
    return SignedFromMagnitude(negative, magnitude);
}

platform::DWORD YProfileDword::ParseUnsigned(const char* text, int radix) {
    bool negative = false;
    const std::uint64_t magnitude = ReadRadixMagnitude(text, radix, negative);
    // The sign is applied after the magnitude is complete, so "-1" arrives as a negative 1 and
    // wraps to 4294967295.
    return UnsignedFromMagnitude(negative, magnitude);
}

void YProfileDword::FlagToVariant(platform::VARIANT& out, bool value) {
    out.vt = platform::VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool cannot simply be assigned.
    out.boolVal = value ? platform::VARIANT_TRUE : platform::VARIANT_FALSE;
}

bool YProfileDword::VariantToFlag(const platform::VARIANT& in, bool& value,
                                  IReportMessageParams* report) {
    platform::VARIANT converted;
    // VariantChangeType clears its destination first, so the type field must be valid beforehand.
    // The result is a plain number that owns nothing and needs no clearing.
    platform::VariantInit(&converted);
    if (platform::FAILED(platform::VariantChangeType(&converted, &in, 0, platform::VT_BOOL))) {
        Report(report, YRK_E_INVALID_OPTION_VALUE);
        return false;
    }
    value = converted.boolVal != platform::VARIANT_FALSE;
    return true;
}

bool YProfileDword::VariantToDword(const platform::VARIANT& in, platform::DWORD& value,
                                   IReportMessageParams* report) {
    platform::VARIANT converted;
    platform::VariantInit(&converted);
    // Converting into a local leaves value untouched on refusal, for example for a VT_I4 of -1,
    // which does not fit VT_UI4.
    if (platform::FAILED(platform::VariantChangeType(&converted, &in, 0, platform::VT_UI4))) {
        Report(report, YRK_E_INVALID_OPTION_VALUE);
        return false;
    }
    value = converted.ulVal;
    return true;
}

bool YProfileDword::IsEmptyVariant(const platform::VARIANT& in) {
    const platform::VARIANT* value = &in;
    // One level of reference is followed. With a null pointer the outer type is tested, which
    // gives false. A tri-state's Set asks this before converting, because VT_EMPTY would otherwise
    // convert to false and mean off instead of the global setting.
    if (value->vt == (platform::VT_BYREF | platform::VT_VARIANT) && value->pvarVal) {
        value = value->pvarVal;
    }
    return value->vt == platform::VT_EMPTY || value->vt == platform::VT_NULL;
}
