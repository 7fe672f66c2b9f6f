// Pixel memory: large blocks on huge-page boundaries, small ones from the heap.
#include "platform/drawing/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t MappedLength(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    if (bytes < kHugePixelBlock) {
        return ::operator new(bytes);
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
    // Only advice: where the kernel gives no huge pages, the block is ordinary memory.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreePixelMemory(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (bytes < kHugePixelBlock) {
        ::operator delete(block);
        return;
    }
    munmap(block, MappedLength(bytes));
}

}  // namespace platform
