// Host objects in scripts. Each object a script reaches is one Proxy (the same for the same
// object, so that === holds), whose target holds a reference to the object until the
// proxy is collected or the heap ends:
// - reading a member asks the object for its value as a property read; a member that is no
//   property (a method, or a property that needs arguments) reads as a function that calls
//   it, so `host.Add(1, 2)` calls Add and `host.Name` reads Name;
// - setting a member sets the property;
// - calling the object calls its default member (DISPID_VALUE): `args(0)`.
// Names are found by the object without regard to case. A failing call throws an Error
// whose message and `description` are the failure's description and whose `number` is its
// scode (as a signed 32-bit number); before every call, an interrupt of the script throws
// the interrupt's error instead.
#pragma once

#include <string>

#include "platform/scripting/call_failure.h"
#include "platform/scripting/jscript/js_values.h"

namespace platform::jscript {

// The source of the errors the adapter raises.
inline constexpr std::u16string_view kRuntimeErrorSource = u"JavaScript runtime error";

// What the adapter's functions ask of the engine that runs them, through the heap's user
// data.
class JsHeapMemory;

class JsHost {
public:
    // The memory of the heap, counted against the script heap's bound.
    virtual JsHeapMemory& HeapMemory() = 0;
    // Whether the script is to stop (any thread).
    virtual bool IsInterrupted() = 0;
    // The error it is to stop with.
    virtual CallFailure InterruptFailure() = 0;

protected:
    ~JsHost() = default;
};

JsHost& HostOf(duk_context* ctx);

// Prepares a new heap for host objects: the proxies' handler and the table of proxies by
// object, kept in the heap stash.
void InstallHostObjects(duk_context* ctx);

// Pushes the proxy of the object (null for a null object).
void PushDispatch(duk_context* ctx, IDispatch* object);
// The object behind a host-object proxy at the index, or null for any other value.
IDispatch* DispatchOf(duk_context* ctx, int index);

// Throws the failure as the script's error (never returns).
[[noreturn]] void ThrowFailure(duk_context* ctx, const CallFailure& failure);

}  // namespace platform::jscript
