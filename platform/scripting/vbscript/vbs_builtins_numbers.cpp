// Built-ins on numbers: Abs, Int (down), Fix (towards 0), Round (halves to even, to a count
// of decimals), and the random numbers of Rnd and Randomize, made by the language's own
// 24-bit generator so that a seeded sequence repeats. Null gives Null; whole kinds stay
// whole.
#include <cmath>
#include <cstring>

#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/time.h"

namespace platform::vbscript {

namespace {

// The value as a number: its own kind when whole, a Double otherwise (text included).
HRESULT NumericArgument(const VARIANT& value, Value& number) {
    switch (value.vt) {
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_DATE:
            return number.CopyFrom(value);
        case VT_EMPTY:
            number = Value::Short(0);
            return S_OK;
        case VT_BOOL:
            number = Value::Short(value.boolVal != VARIANT_FALSE ? -1 : 0);
            return S_OK;
        default:
            return ConvertTo(value, VT_R8, number);
    }
}

// Applies `whole` to a whole kind and `real` to a Double or a date.
HRESULT ApplyNumeric(BuiltinCall& call, LONG (*whole)(LONG), double (*real)(double)) {
    if (call.Arg(0).vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    Value number;
    VBS_TRY(NumericArgument(call.Arg(0), number));
    VARIANT& value = number.Get();
    switch (value.vt) {
        case VT_I2: {
            const LONG result = whole(value.iVal);
            call.result = result >= -32768 && result <= 32767
                              ? Value::Short(static_cast<SHORT>(result))
                              : Value::Long(result);
            return S_OK;
        }
        case VT_I4: {
            if (value.lVal == -2147483647 - 1 && whole(-1) == 1) {
                call.result = Value::Double(2147483648.0);  // Abs of the lowest Long
                return S_OK;
            }
            call.result = Value::Long(whole(value.lVal));
            return S_OK;
        }
        case VT_DATE:
            call.result = Value::Date(real(value.date));
            return S_OK;
        default:
            call.result = Value::Double(real(value.dblVal));
            return S_OK;
    }
}

HRESULT Abs(BuiltinCall& call) {
    return ApplyNumeric(
        call, [](LONG n) { return n < 0 ? -n : n; }, [](double d) { return std::fabs(d); });
}

HRESULT Int(BuiltinCall& call) {
    return ApplyNumeric(
        call, [](LONG n) { return n; }, [](double d) { return std::floor(d); });
}

HRESULT Fix(BuiltinCall& call) {
    return ApplyNumeric(
        call, [](LONG n) { return n; }, [](double d) { return std::trunc(d); });
}

double RoundHalfToEven(double value) {
    const double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        return whole + 1.0;
    }
    return whole;
}

HRESULT Round(BuiltinCall& call) {
    LONG digits = 0;
    VBS_TRY(OptionalLong(call, 1, 0, &digits));
    if (digits < 0) {
        return InvalidCall();
    }
    const VARIANT& value = call.Arg(0);
    if (value.vt == VT_NULL) {
        call.result = Value::Null();
        return S_OK;
    }
    Value number;
    VBS_TRY(NumericArgument(value, number));
    if (number.Type() != VT_R8 && number.Type() != VT_DATE) {
        call.result = std::move(number);
        return S_OK;
    }
    const double real = number.Type() == VT_R8 ? number.Get().dblVal : number.Get().date;
    const double scale = std::pow(10.0, std::min<LONG>(digits, 22));
    const double rounded = RoundHalfToEven(real * scale) / scale;
    call.result = number.Type() == VT_R8 ? Value::Double(rounded) : Value::Date(rounded);
    return S_OK;
}

// The generator: seed = (seed * 0x43FD43FD + 0xC39EC3) mod 2^24, the number seed / 2^24.
float NextRandom(BuiltinState& state) {
    state.randomSeed = (state.randomSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    state.lastRandom = static_cast<float>(state.randomSeed) / 16777216.0f;
    return state.lastRandom;
}

// Rnd([n]): the next number; with n below 0 the first of the sequence n seeds, with 0 the
// last number again.
HRESULT Rnd(BuiltinCall& call) {
    double number = 1.0;
    if (call.Has(0)) {
        VBS_TRY(ToDouble(call.Arg(0), &number));
    }
    if (number == 0.0) {
        call.result = Value::Double(call.state.lastRandom);
        return S_OK;
    }
    if (number < 0.0) {
        const float single = static_cast<float>(number);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        call.state.randomSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    call.result = Value::Double(NextRandom(call.state));
    return S_OK;
}

// Randomize([n]): mixes the number (the time of day when left out) into the seed.
HRESULT Randomize(BuiltinCall& call) {
    double number = 0.0;
    if (call.Has(0)) {
        VBS_TRY(ToDouble(call.Arg(0), &number));
    } else {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        number = now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    const auto mixed = static_cast<std::uint32_t>(((bits >> 32) ^ bits) & 0xFFFFu) << 8;
    call.state.randomSeed = (call.state.randomSeed & 0xFF0000FFu) | mixed;
    return S_OK;
}

constexpr Builtin kNumberBuiltins[] = {
    {u"Abs", 1, 1, Abs},     {u"Int", 1, 1, Int}, {u"Fix", 1, 1, Fix},
    {u"Round", 1, 2, Round}, {u"Rnd", 0, 1, Rnd}, {u"Randomize", 0, 1, Randomize},
};

}  // namespace

std::span<const Builtin> NumberBuiltins() {
    return kNumberBuiltins;
}

}  // namespace platform::vbscript
