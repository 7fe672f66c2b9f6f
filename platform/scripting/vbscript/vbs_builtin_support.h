// Helpers the built-ins share: reading arguments as texts and numbers, Null passing
// through, and results that respect the string limit.
#pragma once

#include <string>
#include <string_view>

#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/scripting/vbscript/vbs_conversions.h"
#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {

inline bool IsNullArg(const BuiltinCall& call, std::size_t index) {
    return call.Has(index) && call.Arg(index).vt == VT_NULL;
}

inline HRESULT TextArg(const BuiltinCall& call, std::size_t index, std::u16string* text) {
    return ToText(call.Arg(index), text);
}

inline HRESULT LongArg(const BuiltinCall& call, std::size_t index, LONG* number) {
    return ToLong(call.Arg(index), number);
}

// The optional argument, or `fallback` when it was left out.
inline HRESULT OptionalLong(const BuiltinCall& call, std::size_t index, LONG fallback,
                            LONG* number) {
    if (!call.Has(index)) {
        *number = fallback;
        return S_OK;
    }
    return ToLong(call.Arg(index), number);
}

// Sets a text result; Out of string space past the limit.
inline HRESULT ReturnText(BuiltinCall& call, std::u16string_view text) {
    call.result = Value::Text(text);
    return call.result.Type() == VT_BSTR ? S_OK : ScodeOfNumber(kOutOfStringSpace);
}

inline HRESULT InvalidCall() {
    return ScodeOfNumber(kInvalidProcedureCall);
}

// Runs each HRESULT-returning step in turn; the first failure is the result.
#define VBS_TRY(step)                    \
    do {                                 \
        const HRESULT vbsTried = (step); \
        if (FAILED(vbsTried)) {          \
            return vbsTried;             \
        }                                \
    } while (false)

}  // namespace platform::vbscript
