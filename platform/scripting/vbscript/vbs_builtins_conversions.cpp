// Built-ins that convert: CStr, CInt, CLng, CDbl, CBool, CByte, CSng and CCur, and Hex and
// Oct, which write a whole number in base 16 or 8 (an Integer in 16 bits, anything else in
// 32). The values know no Byte, Single or Currency kind: CByte gives an Integer from 0 to
// 255, CSng a Double of a Single's precision, CCur a Double rounded to 4 decimals (halves to
// even), each an overflow outside the kind's range.
#include <cmath>
#include <limits>

#include "platform/hex_digits.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"

namespace platform::vbscript {

namespace {

HRESULT ConvertArgument(BuiltinCall& call, VARTYPE type) {
    return ConvertTo(call.Arg(0), type, call.result);
}

HRESULT CStr(BuiltinCall& call) {
    return ConvertArgument(call, VT_BSTR);
}

HRESULT CInt(BuiltinCall& call) {
    return ConvertArgument(call, VT_I2);
}

HRESULT CLng(BuiltinCall& call) {
    return ConvertArgument(call, VT_I4);
}

HRESULT CDbl(BuiltinCall& call) {
    return ConvertArgument(call, VT_R8);
}

HRESULT CBool(BuiltinCall& call) {
    return ConvertArgument(call, VT_BOOL);
}

HRESULT CByte(BuiltinCall& call) {
    VBS_TRY(ConvertArgument(call, VT_I2));
    const SHORT number = call.result.Get().iVal;
    return number >= 0 && number <= 255 ? S_OK : ScodeOfNumber(kOverflow);
}

HRESULT CSng(BuiltinCall& call) {
    VBS_TRY(ConvertArgument(call, VT_R8));
    const double number = call.result.Get().dblVal;
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        return ScodeOfNumber(kOverflow);
    }
    call.result = Value::Double(static_cast<double>(static_cast<float>(number)));
    return S_OK;
}

HRESULT CCur(BuiltinCall& call) {
    constexpr double kLargestCurrency = 922337203685477.5807;
    VBS_TRY(ConvertArgument(call, VT_R8));
    const double number = call.result.Get().dblVal;
    if (std::fabs(number) > kLargestCurrency) {
        return ScodeOfNumber(kOverflow);
    }
    call.result = Value::Double(std::nearbyint(number * 10000.0) / 10000.0);
    return S_OK;
}

HRESULT InBase(BuiltinCall& call, unsigned base) {
    const VARIANT& value = call.Arg(0);
    if (value.vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    LONG number = 0;
    VBS_TRY(ToLong(value, &number));
    const bool narrow = value.vt == VT_I2 || value.vt == VT_BOOL || value.vt == VT_EMPTY;
    std::uint32_t bits =
        narrow ? static_cast<std::uint16_t>(number) : static_cast<std::uint32_t>(number);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(platform::UpperHexDigit(bits % base)));
        bits /= base;
    } while (bits != 0);
    return ReturnText(call, digits);
}

HRESULT Hex(BuiltinCall& call) {
    return InBase(call, 16);
}

HRESULT Oct(BuiltinCall& call) {
    return InBase(call, 8);
}

constexpr Builtin kConversionBuiltins[] = {
    {u"CStr", 1, 1, CStr},   {u"CInt", 1, 1, CInt}, {u"CLng", 1, 1, CLng}, {u"CDbl", 1, 1, CDbl},
    {u"CBool", 1, 1, CBool}, {u"Hex", 1, 1, Hex},   {u"Oct", 1, 1, Oct},   {u"CByte", 1, 1, CByte},
    {u"CSng", 1, 1, CSng},   {u"CCur", 1, 1, CCur},
};

}  // namespace

std::span<const Builtin> ConversionBuiltins() {
    return kConversionBuiltins;
}

}  // namespace platform::vbscript
