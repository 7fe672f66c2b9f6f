// The memory of a Duktape heap, counted against the script heap's bound (the engine's
// AllocationMeter). Each block carries its size, so that a resize or a free gives the
// right count back.
//
// The bound holds inside the adapter's protected calls, where the scripts run: a block
// past it is refused, Duktape collects its garbage and tries again, and then throws a
// RangeError the script may catch or that ends it as a script error. The adapter's own
// few calls between them are counted but never refused, since Duktape ends the process
// when an allocation fails outside a protected call.
#pragma once

#include <duktape.h>

#include <cstddef>

#include "platform/automation/allocation_meter.h"

namespace platform::jscript {

class JsHeapMemory {
public:
    explicit JsHeapMemory(AllocationMeter& meter) : meter_(meter) {}

    // Duktape's allocation functions; `udata` is the heap's JsHost (js_host_objects.h).
    static void* Allocate(void* udata, duk_size_t size);
    static void* Reallocate(void* udata, void* block, duk_size_t size);
    static void Free(void* udata, void* block);

private:
    friend class JsBoundedCall;

    void* NewBlock(std::size_t size);
    void* ResizeBlock(void* block, std::size_t size);
    void FreeBlock(void* block);
    // Counts `bytes` more: refused past the bound inside a protected call.
    bool Take(std::size_t bytes);

    AllocationMeter& meter_;
    bool bounded_ = false;
};

// Holds the bound for the scope's life: around a protected call of script code.
class JsBoundedCall {
public:
    explicit JsBoundedCall(JsHeapMemory& memory) : memory_(memory), outer_(memory.bounded_) {
        memory_.bounded_ = true;
    }
    ~JsBoundedCall() { memory_.bounded_ = outer_; }
    JsBoundedCall(const JsBoundedCall&) = delete;
    JsBoundedCall& operator=(const JsBoundedCall&) = delete;

private:
    JsHeapMemory& memory_;
    bool outer_;
};

}  // namespace platform::jscript
