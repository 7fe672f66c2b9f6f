// Built-ins that convert: CStr, CInt, CLng, CDbl, CBool, and Hex and Oct, which write a
// whole number in base 16 or 8 (an Integer in 16 bits, anything else in 32).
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
        digits.insert(digits.begin(), u"0123456789ABCDEF"[bits % base]);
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
    {u"CBool", 1, 1, CBool}, {u"Hex", 1, 1, Hex},   {u"Oct", 1, 1, Oct},
};

}  // namespace

std::span<const Builtin> ConversionBuiltins() {
    return kConversionBuiltins;
}

}  // namespace platform::vbscript
