// What an engine has compiled: its texts, procedures, script-level variables and
// constants, and the global code waiting to run. Names compare without regard to case.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scripting/vbscript/vbs_ast.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// A variable; a parameter passed by reference uses the caller's variable instead.
struct Variable {
    Variable() { VariantInit(&value); }
    ~Variable() { VariantClear(&value); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    VARIANT& Get() { return ref != nullptr ? *ref : value; }

    VARIANT value;
    VARIANT* ref = nullptr;
    bool fixedArray = false;  // declared with bounds: its size cannot change
};

struct Program {
    std::vector<std::unique_ptr<SourceText>> texts;
    std::vector<std::unique_ptr<Procedure>> procedures;  // a redefined one stays, unnamed
    NameTable procedureNames;
    std::vector<std::unique_ptr<ClassDecl>> classes;  // a redefined one stays, unnamed
    NameTable classNames;
    std::deque<Variable> globals;  // a deque: references stay valid as it grows
    std::vector<std::u16string> globalNames;
    NameTable globalIndex;
    std::vector<Value> constants;
    NameTable constantIndex;
    std::vector<std::unique_ptr<Unit>> pending;  // global code not run yet

    void Reset() { *this = Program{}; }
};

}  // namespace platform::vbscript
