// Built-ins of mathematics: Sgn (an Integer), and Sqr, Exp, Log, Sin, Cos, Tan and Atn (each
// a Double, angles in radians). Null gives Null; Sqr of a negative number and Log of one
// not above 0 are invalid calls, an Exp past a Double's range an overflow.
#include <cmath>

#include "platform/scripting/vbscript/vbs_builtin_support.h"

namespace platform::vbscript {
namespace {

// The argument as a Double for `apply`; Null passes through.
HRESULT ApplyReal(BuiltinCall& call, HRESULT (*apply)(double, double*)) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    double number = 0;
    VBS_TRY(ToDouble(call.Arg(0), &number));
    double result = 0;
    VBS_TRY(apply(number, &result));
    call.result = Value::Double(result);
    return S_OK;
}

HRESULT Sgn(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    double number = 0;
    VBS_TRY(ToDouble(call.Arg(0), &number));
    call.result = Value::Short(static_cast<SHORT>(number > 0 ? 1 : number < 0 ? -1 : 0));
    return S_OK;
}

HRESULT Sqr(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::sqrt(x);
        return x < 0 ? InvalidCall() : S_OK;
    });
}

HRESULT Exp(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::exp(x);
        return std::isinf(*y) ? ScodeOfNumber(kOverflow) : S_OK;
    });
}

HRESULT Log(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = x > 0 ? std::log(x) : 0;
        return x > 0 ? S_OK : InvalidCall();
    });
}

HRESULT Sin(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::sin(x);
        return S_OK;
    });
}

HRESULT Cos(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::cos(x);
        return S_OK;
    });
}

HRESULT Tan(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::tan(x);
        return S_OK;
    });
}

HRESULT Atn(BuiltinCall& call) {
    return ApplyReal(call, [](double x, double* y) {
        *y = std::atan(x);
        return S_OK;
    });
}

constexpr Builtin kMathBuiltins[] = {
    {u"Sgn", 1, 1, Sgn}, {u"Sqr", 1, 1, Sqr}, {u"Exp", 1, 1, Exp}, {u"Log", 1, 1, Log},
    {u"Sin", 1, 1, Sin}, {u"Cos", 1, 1, Cos}, {u"Tan", 1, 1, Tan}, {u"Atn", 1, 1, Atn},
};

}  // namespace

std::span<const Builtin> MathBuiltins() {
    return kMathBuiltins;
}

}  // namespace platform::vbscript
