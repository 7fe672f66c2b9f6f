// Memory for the pixels of windows and bitmaps.
//
// A window's picture is a few megabytes written at once when it first shows. Taken page by
// page, fresh memory costs a fault for every 4 KiB, which on a virtual machine is the
// larger part of painting the first frame; large blocks are therefore mapped on 2 MiB
// boundaries, their whole 2 MiB parts offered to the kernel for transparent huge pages, and
// their pages brought in at once. A block takes whole pages, not whole huge pages: the part
// beyond its last 2 MiB boundary is ordinary memory. Small blocks come from the ordinary
// heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

// Blocks of at least this many bytes are mapped on huge-page boundaries; smaller ones come
// from operator new.
inline constexpr std::size_t kHugePixelBlock = std::size_t{1} << 20;

// Memory for n bytes, aligned for any pixel type; throws std::bad_alloc when there is none.
void* AllocatePixelMemory(std::size_t bytes);
// Gives back what AllocatePixelMemory returned for the same number of bytes.
void FreePixelMemory(void* block, std::size_t bytes) noexcept;

// Gives back to the system the whole pages of a block (AllocatePixelMemory of `bytes`)
// that lie past its first `used` bytes: a picture made smaller in the memory it has keeps
// no memory for the pixels it no longer shows. The block stays whole, and those pages read
// as zero when written again. Only large blocks, which are mapped, give anything back.
void ReleasePixelTail(void* block, std::size_t used, std::size_t bytes) noexcept;
// Gives back the whole pages of a block (AllocatePixelMemory of `bytes`) that lie within
// its bytes from..to: pixels that nothing reads keep no memory until they are written
// again, when they read as zero. Only large blocks, which are mapped, give anything back.
void ReleasePixelRange(void* block, std::size_t from, std::size_t to, std::size_t bytes) noexcept;

// What AllocatePixelMemory gave out in the whole process: the blocks made so far and the
// bytes held now (so that a piece of drawing can be checked for the pictures it makes).
struct PixelMemoryCount {
    std::uint64_t blocksMade = 0;
    std::size_t bytesHeld = 0;
};
PixelMemoryCount CountPixelMemory();

// The whole pages that lie within bytes from..to of a block: how many of them are in memory,
// and how many there are (so that a release of pixels nothing reads can be checked).
struct PixelPages {
    std::size_t resident = 0;
    std::size_t whole = 0;
};
PixelPages CountResidentPixelPages(const void* block, std::size_t from, std::size_t to);

// The allocator of the pixel vectors.
template <typename T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() noexcept = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocatePixelMemory(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        FreePixelMemory(block, count * sizeof(T));
    }

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
