// CreateObject: a runtime object by its ProgID (runtime_objects.h); and New ClassName for
// the classes the language has built in (RegExp).
#include <string>

#include "platform/scripting/runtime_objects.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/text.h"

namespace platform::vbscript {
namespace {

// CreateObject(progId[, server]): the server, a remote machine, is not used.
HRESULT CreateObject(BuiltinCall& call) {
    std::u16string progId;
    VBS_TRY(TextArg(call, 0, &progId));
    IDispatch* object = nullptr;
    VBS_TRY(CreateRuntimeObject(progId, &object));
    call.result = Value::Object(object);
    object->Release();
    return S_OK;
}

// New ClassName: RegExp; any other name is "Class not defined" (506).
HRESULT New(BuiltinCall& call) {
    std::u16string name;
    VBS_TRY(TextArg(call, 0, &name));
    if (CompareNoCase(name, u"RegExp") != 0) {
        return ScodeOfNumber(kClassNotDefined);
    }
    IDispatch* object = nullptr;
    VBS_TRY(CreateRuntimeObject(u"VBScript.RegExp", &object));
    call.result = Value::Object(object);
    object->Release();
    return S_OK;
}

constexpr Builtin kObjectBuiltins[] = {
    {u"CreateObject", 1, 2, CreateObject},
    {kNewBuiltin, 1, 1, New},
};

}  // namespace

std::span<const Builtin> ObjectBuiltins() {
    return kObjectBuiltins;
}

}  // namespace platform::vbscript
