// The JavaScript engine ("JScript", "JavaScript"): scripts run by Duktape behind the script
// engine interfaces (active_script.h). Texts compile into one heap whose globals every later
// text shares; named items are globals holding host-object proxies (js_host_objects.h);
// GetScriptDispatch reaches the global functions (by call) and variables (by property
// read), their names found without regard to case when no exact match exists.
//
// Interrupting: Duktape checks, every so many instructions, whether the script is to stop,
// and throws the interrupt's error when it is; every host call checks first too. A script
// may catch that error, but the check fires again at its next instructions, so that only a
// script that catches it in an endless loop of its own can keep running.
#pragma once

#include "platform/scripting/active_script.h"

namespace platform {

// A new engine, with a reference for the caller.
HRESULT CreateJScriptEngine(IActiveScript** engine);

}  // namespace platform
