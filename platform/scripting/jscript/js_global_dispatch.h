// The dispatch of a script's globals, as GetScriptDispatch hands it to the host: a global
// function by call (DISPATCH_METHOD, the arguments converted as for host objects), any
// global by property read. Names are matched exactly first, then without regard to case.
// It holds its engine and answers only while the engine's heap is the one it was made for.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/scripting/jscript/js_values.h"
#include "platform/scripting/script_error.h"

namespace platform::jscript {

class JsGlobalScope {
public:
    virtual duk_context* Context() = 0;
    // Runs script code as the engine does (errors reported to the site:
    // SCRIPT_E_REPORTED).
    virtual HRESULT RunCode(const std::function<HRESULT(ScriptErrorReport& error)>& body) = 0;
    // The report of the error a failed call left at the top of the stack.
    virtual HRESULT ReportThrown(ScriptErrorReport& error) = 0;
    // Counts the engine's heaps: each new one makes a new generation.
    virtual std::uint64_t Generation() = 0;
    virtual void KeepAlive() = 0;
    virtual void LetGo() = 0;

protected:
    ~JsGlobalScope() = default;
};

IDispatch* CreateJsGlobalDispatch(JsGlobalScope& scope);

}  // namespace platform::jscript
