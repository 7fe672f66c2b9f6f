// The VBScript engine: our own interpreter of the language's core behind the script engine
// interfaces (active_script.h). Texts compile into one program whose procedures and
// script-level variables every later text shares; global code runs when the engine is
// started; GetScriptDispatch reaches the procedures (by call) and the script-level
// variables (by property read and set).
#pragma once

#include <cstdint>

#include "platform/scripting/active_script.h"

namespace platform {

struct VBScriptOptions {
    // Stops a script after this many statements and loop turns (0: never). For fuzzing,
    // where a script may loop for ever.
    std::uint64_t stepLimit = 0;
};

// A new engine, with a reference for the caller.
HRESULT CreateVBScriptEngine(IActiveScript** engine, const VBScriptOptions& options = {});

}  // namespace platform
