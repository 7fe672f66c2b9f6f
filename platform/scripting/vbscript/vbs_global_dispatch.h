// The dispatch of a script's globals, as GetScriptDispatch hands it to the host: its
// procedures by call (DISPATCH_METHOD, arguments by value) and its script-level variables
// by property read and set, all found by name without regard to case. It holds its engine
// and answers only while the engine's scripts are the ones it was made for: after the
// engine drops its scripts every call fails with E_UNEXPECTED.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// What the dispatch reaches in its engine.
class GlobalScope {
public:
    virtual std::optional<std::uint32_t> FindProcedure(std::u16string_view name) = 0;
    virtual std::optional<std::uint32_t> FindVariable(std::u16string_view name) = 0;
    // Runs a procedure as script code: S_OK, or SCRIPT_E_REPORTED once its error went to
    // the site.
    virtual HRESULT CallProcedure(std::uint32_t index, Value* args, std::size_t count,
                                  Value* result) = 0;
    virtual bool ReadVariable(std::uint32_t index, Value* value) = 0;
    virtual bool WriteVariable(std::uint32_t index, const VARIANT& value) = 0;
    // Counts the engine's scripts: each drop of them makes a new generation.
    virtual std::uint64_t Generation() = 0;
    // The dispatch's reference on the engine.
    virtual void KeepAlive() = 0;
    virtual void LetGo() = 0;

protected:
    ~GlobalScope() = default;
};

// A new dispatch with a reference for the caller, or null when memory runs out.
// The numbers of the globals' members: procedures from 1, variables from this one.
inline constexpr DISPID kGlobalVariableBase = 0x40000000;

IDispatch* CreateGlobalDispatch(GlobalScope& scope);

}  // namespace platform::vbscript
