// ActiveXObject: the runtime objects (runtime_objects.h) by ProgID, as host objects:
// `new ActiveXObject("Scripting.Dictionary")`. A name no object answers to throws the
// error 429 (as the signed scode 0x800A01AD).
#pragma once

#include "platform/scripting/jscript/js_values.h"

namespace platform::jscript {

// Makes the global ActiveXObject in a new heap.
void InstallRuntimeObjects(duk_context* ctx);

}  // namespace platform::jscript
