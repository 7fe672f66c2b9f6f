// The allocation meter: the thread's installed meter and the counted blocks.
#include "platform/automation/allocation_meter.h"

#include <new>

namespace platform {

namespace {

// Bounds the memory of blocks by counting them against the meter this thread-local pointer names.
// ScopedAllocationMeter swaps the pointer and restores it, so scopes must end in reverse order on
// their own thread. NewMeteredBlock counts, allocates and writes a header before the caller's
// bytes; FreeMeteredBlock settles with the meter in that header.
thread_local AllocationMeter* installedMeter = nullptr;

// What a counted block holds before its bytes; its size keeps the bytes aligned for any
// VARIANT.
struct alignas(16) MeteredHeader {
    AllocationMeter* meter;
    std::size_t bytes;
};

MeteredHeader* HeaderOf(void* block) {
    return static_cast<MeteredHeader*>(block) - 1;
}

}  // namespace

bool AllocationMeter::Take(std::size_t bytes) {
    const std::size_t limit = Limit();
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
        // Subtracting avoids a sum that could wrap, and the first test keeps the subtraction from
        // going below zero. With limit 3000, used 2000 and bytes 1500, 2000 > 1500 refuses.
        if (bytes > limit || used > limit - bytes) {
            return false;
        }
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

AllocationMeter* CurrentAllocationMeter() {
    return installedMeter;
}

ScopedAllocationMeter::ScopedAllocationMeter(AllocationMeter* meter) : outer_(installedMeter) {
    installedMeter = meter;
}

ScopedAllocationMeter::~ScopedAllocationMeter() {
    installedMeter = outer_;
}

void* NewMeteredBlock(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(-1) - sizeof(MeteredHeader)) {
        return nullptr;
    }
    AllocationMeter* meter = installedMeter;
    const std::size_t counted = sizeof(MeteredHeader) + bytes;
    if (meter != nullptr && !meter->Take(counted)) {
        return nullptr;
    }
    void* raw = ::operator new(counted, std::nothrow);
    if (raw == nullptr) {
        if (meter != nullptr) {
            meter->Give(counted);
        }
        return nullptr;
    }
    // The block's own reference keeps the meter alive until FreeMeteredBlock gives the bytes back.
    if (meter != nullptr) {
        meter->AddRef();
    }
    auto* header = new (raw) MeteredHeader{meter, counted};
    return header + 1;
}

void FreeMeteredBlock(void* block) {
    if (block == nullptr) {
        return;
    }
    MeteredHeader* header = HeaderOf(block);
    if (AllocationMeter* meter = header->meter) {
        meter->Give(header->bytes);
        meter->Release();
    }
    ::operator delete(header);
}

}  // namespace platform
