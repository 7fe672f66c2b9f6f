// The ActiveXObject constructor over the runtime objects' registry.
#include "platform/scripting/jscript/js_runtime_objects.h"

#include <string>

#include "platform/scripting/jscript/js_host_objects.h"
#include "platform/scripting/runtime_objects.h"

namespace platform::jscript {
namespace {

// Creates the runtime object a script names by ProgID and returns its host-object proxy, which
// takes the place of the object `new` made; a failed creation is thrown as a script error.
duk_ret_t ActiveXObject(duk_context* ctx) {
    const std::u16string progId = GetText(ctx, 0);
    IDispatch* object = nullptr;
    const HRESULT result = CreateRuntimeObject(progId, &object);
    if (FAILED(result)) {
        ThrowFailure(ctx, {result, std::u16string(kRuntimeErrorSource),
                           u"Automation server can't create object"});
    }
    PushDispatch(ctx, object);
    // The proxy holds its own reference, so the one from the creation is given back.
    object->Release();
    return 1;
}

}  // namespace

void InstallRuntimeObjects(duk_context* ctx) {
    duk_push_c_function(ctx, ActiveXObject, 2);
    duk_put_global_string(ctx, "ActiveXObject");
}

}  // namespace platform::jscript
