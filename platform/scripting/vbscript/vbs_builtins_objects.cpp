// CreateObject: a runtime object by its ProgID (runtime_objects.h).
#include <string>

#include "platform/scripting/runtime_objects.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_builtins.h"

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

constexpr Builtin kObjectBuiltins[] = {
    {u"CreateObject", 1, 2, CreateObject},
};

}  // namespace

std::span<const Builtin> ObjectBuiltins() {
    return kObjectBuiltins;
}

}  // namespace platform::vbscript
