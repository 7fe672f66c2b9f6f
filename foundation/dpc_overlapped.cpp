// The thread pool's records of queued procedures.
#include "foundation/dpc_overlapped.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Carries a procedure and its argument through an interface that hands back only an OVERLAPPED
// pointer. NewDpcOverlapped gives out the address of the record's first member; either
// RunDpcOverlapped or DiscardDpcOverlapped must take it back, and only once, because both free the
// record.
struct DpcOverlapped {
    platform::OVERLAPPED overlapped;
    IDeferredProcedure* procedure;  // holds one reference
    platform::ULONG_PTR argument;
};
static_assert(std::is_standard_layout_v<DpcOverlapped> && offsetof(DpcOverlapped, overlapped) == 0,
              "the record's address is its overlapped pointer");

struct DpcDeleter {
    void operator()(DpcOverlapped* record) const {
        // Must precede the delete, which ends the record that holds this pointer.
        record->procedure->Release();
        delete record;
    }
};
using DpcOwner = std::unique_ptr<DpcOverlapped, DpcDeleter>;

DpcOwner Adopt(platform::OVERLAPPED* overlapped) {
    return DpcOwner(reinterpret_cast<DpcOverlapped*>(overlapped));
}

}  // namespace

platform::OVERLAPPED* NewDpcOverlapped(IDeferredProcedure* procedure,
                                       platform::ULONG_PTR argument) {
    auto* record = new (std::nothrow) DpcOverlapped{{}, procedure, argument};
    if (record == nullptr) {
        return nullptr;
    }
    // Taken only after the allocation succeeded, so a null result leaves the caller's count
    // unchanged.
    procedure->AddRef();
    return &record->overlapped;
}

void RunDpcOverlapped(platform::DWORD, platform::DWORD, platform::OVERLAPPED* overlapped) {
    // The owner frees the record when the function ends, after Run has returned.
    const DpcOwner record = Adopt(overlapped);
    record->procedure->Run(record->argument);
}

void DiscardDpcOverlapped(platform::OVERLAPPED* overlapped) {
    const DpcOwner record = Adopt(overlapped);  // freed here, never run
}
