// Script errors in Duktape: the Error a failed host call throws, and what an error a script
// did not catch reports (its number, source, description and place).
//
// An Error the adapter throws carries the failure's description as its message and as
// `description`, its scode as `number`, and, hidden from scripts, its source and the line of
// the script that made the call. Any other thrown value reports its own `number` when it
// has one, else 0x800A03EA for a syntax error and 0x800A139E (an exception thrown and not
// caught) for the rest, and its message (or its text) as the description.
#pragma once

#include <string>

#include "platform/scripting/call_failure.h"
#include "platform/scripting/jscript/js_values.h"

namespace platform::jscript {

void PushScriptError(duk_context* ctx, const CallFailure& failure);

struct ThrownError {
    CallFailure failure;
    std::string fileName;  // the compiled text's name, or empty
    long line = 0;         // from 1; 0 when unknown
};

// What the value at the index reports; never throws.
ThrownError ReadThrown(duk_context* ctx, int index);

// The source of syntax errors.
inline constexpr std::u16string_view kSyntaxErrorSource = u"JavaScript compilation error";

}  // namespace platform::jscript
