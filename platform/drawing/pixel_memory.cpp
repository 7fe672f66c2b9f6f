// Pixel memory: large blocks on huge-page boundaries, small ones from the heap.
#include "platform/drawing/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL_PIXEL_MEMORY_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ONDREL_PIXEL_MEMORY_POISON 1
#endif
#if defined(ONDREL_PIXEL_MEMORY_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::atomic<std::uint64_t> blocksMade{0};
std::atomic<std::size_t> bytesHeld{0};

void CountMade(std::size_t bytes) {
    blocksMade.fetch_add(1, std::memory_order_relaxed);
    bytesHeld.fetch_add(bytes, std::memory_order_relaxed);
}

// A block takes whole pages: the huge pages of its whole 2 MiB parts, and ordinary pages for
// the rest, which would otherwise round a window's picture up to the next 2 MiB.
std::size_t MappedLength(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Under the address checker, the rounding beyond what was asked for counts as out of bounds,
// as the end of a heap block does; it is made usable again before the mapping goes back, so
// that a later mapping at the same address starts clean.
void MarkRoundingUnusable(void* block, std::size_t bytes, std::size_t length) {
#if defined(ONDREL_PIXEL_MEMORY_POISON)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, length - bytes);
#else
    (void)block, (void)bytes, (void)length;
#endif
}

void MarkRoundingUsable(void* block, std::size_t bytes, std::size_t length) {
#if defined(ONDREL_PIXEL_MEMORY_POISON)
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(block) + bytes, length - bytes);
#else
    (void)block, (void)bytes, (void)length;
#endif
}

}  // namespace

PixelMemoryCount CountPixelMemory() {
    return PixelMemoryCount{blocksMade.load(std::memory_order_relaxed),
                            bytesHeld.load(std::memory_order_relaxed)};
}

PixelPages CountResidentPixelPages(const void* block, std::size_t from, std::size_t to) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + from + page - 1) / page * page;
    const std::uintptr_t last = (start + to) / page * page;
    PixelPages pages;
    if (block == nullptr || last <= first) {
        return pages;
    }
    std::vector<unsigned char> resident((last - first) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) {
        return pages;
    }
    pages.whole = resident.size();
    for (const unsigned char flags : resident) {
        pages.resident += flags & 1u;
    }
    return pages;
}

void* AllocatePixelMemory(std::size_t bytes) {
    if (bytes < kHugePixelBlock) {
        void* block = ::operator new(bytes);
        CountMade(bytes);
        return block;
    }
    const std::size_t length = MappedLength(bytes);
    if (length < bytes) {
        throw std::bad_alloc();
    }
    // One huge page more than needed, so that a huge-page boundary lies within; what is
    // left over on either side goes back at once.
    const std::size_t reserved = length + kHugePage;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = start + reserved;
    if (end > aligned + length) {
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    }
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: where the kernel gives no huge pages, the block is ordinary memory. Its
    // pages are brought in by one call rather than by a fault each, as the block is written
    // whole at once.
    madvise(block, length, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    madvise(block, length, MADV_POPULATE_WRITE);
#endif
    MarkRoundingUnusable(block, bytes, length);
    CountMade(bytes);
    return block;
}

void ReleasePixelTail(void* block, std::size_t used, std::size_t bytes) noexcept {
    ReleasePixelRange(block, used, MappedLength(bytes), bytes);
}

void ReleasePixelRange(void* block, std::size_t from, std::size_t to, std::size_t bytes) noexcept {
    if (block == nullptr || bytes < kHugePixelBlock || from >= to) {
        return;
    }
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + from + page - 1) / page * page;
    const std::uintptr_t last = std::min(start + to, start + MappedLength(bytes)) / page * page;
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

void FreePixelMemory(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    bytesHeld.fetch_sub(bytes, std::memory_order_relaxed);
    if (bytes < kHugePixelBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t length = MappedLength(bytes);
    MarkRoundingUsable(block, bytes, length);
    munmap(block, length);
}

}  // namespace platform
