// The reference count shared by the framework's implementations of counted interfaces
// (data objects, drop targets): a new object holds one reference, owned by its creator,
// and the last Release deletes it, from whichever thread makes that call.
#pragma once

#include <atomic>

#include "platform/errors.h"
#include "platform/unknown.h"

namespace platform::data_object {

template <class Interface>
class Counted : public Interface {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted() = default;

    // Objects are reached through the interface they were made for; nothing else is offered.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG count = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0) {
            delete this;
        }
        return count;
    }

private:
    std::atomic<ULONG> count_{1};
};

}  // namespace platform::data_object
