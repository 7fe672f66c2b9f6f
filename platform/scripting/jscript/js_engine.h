// The JavaScript engine ("JScript", "JavaScript"): scripts run by Duktape behind the script
// engine interfaces (active_script.h). Texts compile into one heap whose globals every later
// text shares; named items are globals holding host-object proxies (js_host_objects.h);
// GetScriptDispatch reaches the global functions (by call) and variables (by property
// read), their names found without regard to case when no exact match exists.
//
// Interrupting: Duktape checks, every so many instructions, whether the script is to stop,
// and then throws an error at every instruction it would run (a catch block's first one
// included) until the script has ended, which reports the interrupt's error; every host
// call checks first too.
//
// Memory: every block of the heap counts against the bound of the script's heap
// (js_heap.h); a script past it gets a RangeError.
#pragma once

#include "platform/scripting/active_script.h"

namespace platform {

// A new engine, with a reference for the caller.
HRESULT CreateJScriptEngine(IActiveScript** engine);

}  // namespace platform
