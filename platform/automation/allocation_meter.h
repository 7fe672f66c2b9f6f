// AllocationMeter: a bound on the bytes of the strings (BSTR) and array data (SAFEARRAY)
// that one owner's code makes, as a script engine bounds a script's heap.
//
// An owner installs its meter on a thread while its code runs there
// (ScopedAllocationMeter); every BSTR and every array's data made on that thread meanwhile
// is counted against the meter's bound, and one that would pass it is not made (the call
// fails as when memory runs out). Each counted block remembers its meter and gives its
// bytes back when it is freed, on whatever thread and after whatever scope: the meter is
// counted, and lives until its owner and every block it counted have let it go.
#pragma once

#include <atomic>
#include <cstddef>

namespace platform {

class AllocationMeter {
public:
    // A new meter with one reference, counting nothing yet.
    explicit AllocationMeter(std::size_t limit) : limit_(limit) {}
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    void AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    // The bound, in bytes; a lower bound than what is counted fails only later blocks.
    void SetLimit(std::size_t limit) { limit_.store(limit, std::memory_order_relaxed); }
    std::size_t Limit() const { return limit_.load(std::memory_order_relaxed); }
    std::size_t Used() const { return used_.load(std::memory_order_relaxed); }

    // Counts `bytes` more: false, counting nothing, when that would pass the bound.
    bool Take(std::size_t bytes);
    // Counts `bytes` more whatever the bound (memory the owner cannot do without).
    void Add(std::size_t bytes) { used_.fetch_add(bytes, std::memory_order_relaxed); }
    void Give(std::size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    ~AllocationMeter() = default;

    std::atomic<std::size_t> limit_;
    std::atomic<std::size_t> used_{0};
    std::atomic<unsigned long> references_{1};
};

// The meter installed on the calling thread, or null.
AllocationMeter* CurrentAllocationMeter();

// Installs a meter (null: none) on the calling thread for the scope's life; the meter that
// was installed before comes back at its end.
class ScopedAllocationMeter {
public:
    explicit ScopedAllocationMeter(AllocationMeter* meter);
    ~ScopedAllocationMeter();
    ScopedAllocationMeter(const ScopedAllocationMeter&) = delete;
    ScopedAllocationMeter& operator=(const ScopedAllocationMeter&) = delete;

private:
    AllocationMeter* outer_;
};

// A block of `bytes` counted against the calling thread's meter (when one is installed),
// with the meter's reference in its header; null when the meter's bound or memory runs
// out. Aligned for any VARIANT. Freed only by FreeMeteredBlock.
void* NewMeteredBlock(std::size_t bytes);
void FreeMeteredBlock(void* block);

}  // namespace platform
