// The built-in functions and constants, by topic: texts, conversions, numbers, dates,
// arrays and the inspection of values. A built-in takes its arguments as plain values (an
// argument left out is a VT_ERROR of DISP_E_PARAMNOTFOUND) and writes its result; it
// returns S_OK or the scode of the language's error it raises.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/scripting/active_script.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// What built-ins keep between calls: the Err object they hand out, the random
// generator's state, and where the owner of the script's dialogs comes from.
struct BuiltinState {
    IDispatch* errObject = nullptr;  // not owned
    std::function<HWND()> dialogOwner;
    // A new reference to the dispatch of the scripts' globals, or null.
    std::function<IDispatch*()> globalDispatch;
    // Compiles and runs a text at the script level (ExecuteGlobal): S_OK or its error.
    std::function<HRESULT(std::u16string_view)> runGlobalText;
    // The value of an expression's text where the script runs now (Eval): S_OK or its error.
    std::function<HRESULT(std::u16string_view, Value&)> evaluate;
    std::uint32_t randomSeed = 0x50000;
    float lastRandom = 0.0f;
};

struct BuiltinCall {
    BuiltinState& state;
    Value* args;
    std::size_t count;
    Value& result;

    const VARIANT& Arg(std::size_t index) const { return args[index].Get(); }
    // The argument was given (present and not left out).
    bool Has(std::size_t index) const {
        return index < count &&
               !(args[index].Type() == VT_ERROR && args[index].Get().scode == DISP_E_PARAMNOTFOUND);
    }
};

using BuiltinFunction = HRESULT (*)(BuiltinCall& call);

struct Builtin {
    std::u16string_view name;
    std::uint8_t minArgs;
    std::uint8_t maxArgs;
    BuiltinFunction function;
    // Whether its arguments are taken as they are (objects kept), not as plain values: a
    // variable is then passed as a VT_BYREF | VT_VARIANT reference to it (not copied), so
    // such a built-in reads every argument through Deref.
    bool rawArguments = false;
};

// The tables of each topic (values: arrays, the inspection of values and the Err object).
std::span<const Builtin> TextBuiltins();
std::span<const Builtin> ConversionBuiltins();
std::span<const Builtin> NumberBuiltins();
std::span<const Builtin> DateBuiltins();
std::span<const Builtin> ValueBuiltins();
std::span<const Builtin> DialogBuiltins();
std::span<const Builtin> ObjectBuiltins();
std::span<const Builtin> MathBuiltins();
std::span<const Builtin> ByteBuiltins();
std::span<const Builtin> FormatBuiltins();

// The name of the built-in that `New ClassName` calls with the class name: a name no script
// can write.
inline constexpr std::u16string_view kNewBuiltin = u" New";

// A built-in by name (without regard to case), as an index for GetBuiltin.
std::optional<std::uint32_t> FindBuiltin(std::u16string_view name);
const Builtin& GetBuiltin(std::uint32_t index);

// A built-in constant's value (vbCrLf, vbTextCompare, ...), copied into `value`; false for
// another name.
bool FindBuiltinConstant(std::u16string_view name, VARIANT* value);

}  // namespace platform::vbscript
