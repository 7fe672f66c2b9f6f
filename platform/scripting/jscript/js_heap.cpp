// The counted memory of a Duktape heap.
#include "platform/scripting/jscript/js_heap.h"

#include <cstdlib>
#include <limits>

#include "platform/scripting/jscript/js_host_objects.h"

namespace platform::jscript {

namespace {

// What a block holds before Duktape's bytes; its size keeps them aligned as malloc's are.
struct alignas(16) BlockHeader {
    std::size_t size;  // Duktape's bytes
};

// The largest request to which the header can be added without wrapping std::size_t round to a
// small allocation.
constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader);

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

// The cast from void* is right only if the heap was created with a JsHost pointer as its user
// data, not a pointer to a derived class.
JsHeapMemory& MemoryOf(void* udata) {
    return static_cast<JsHost*>(udata)->HeapMemory();
}

}  // namespace

void* JsHeapMemory::Allocate(void* udata, duk_size_t size) {
    return MemoryOf(udata).NewBlock(size);
}

void* JsHeapMemory::Reallocate(void* udata, void* block, duk_size_t size) {
    return MemoryOf(udata).ResizeBlock(block, size);
}

void JsHeapMemory::Free(void* udata, void* block) {
    MemoryOf(udata).FreeBlock(block);
}

bool JsHeapMemory::Take(std::size_t bytes) {
    if (bounded_) {
        return meter_.Take(bytes);
    }
    meter_.Add(bytes);
    return true;
}

void* JsHeapMemory::NewBlock(std::size_t size) {
    if (size > kLargest || !Take(sizeof(BlockHeader) + size)) {
        return nullptr;
    }
    void* raw = std::malloc(sizeof(BlockHeader) + size);
    if (raw == nullptr) {
        // The bytes were counted before malloc was tried, so a failure must give them back.
        meter_.Give(sizeof(BlockHeader) + size);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = size;
    return header + 1;
}

// Only the difference is counted, as the header is already paid for. A block of 100 bytes stands
// at 116; growing it to 150 takes 50 more, and freeing it gives back 166.
void* JsHeapMemory::ResizeBlock(void* block, std::size_t size) {
    if (block == nullptr) {
        return NewBlock(size);
    }
    if (size == 0) {
        FreeBlock(block);
        return nullptr;
    }
    BlockHeader* header = HeaderOf(block);
    const std::size_t old = header->size;
    if (size > kLargest || (size > old && !Take(size - old))) {
        return nullptr;  // the old block stays as it was
    }
    void* raw = std::realloc(header, sizeof(BlockHeader) + size);
    if (raw == nullptr) {
        if (size > old) {
            meter_.Give(size - old);
        }
        return nullptr;
    }
    // A shrink is given back only once realloc has succeeded; until then the old block, with its
    // old size, is what the meter must match.
    if (size < old) {
        meter_.Give(old - size);
    }
    header = static_cast<BlockHeader*>(raw);
    header->size = size;
    return header + 1;
}

void JsHeapMemory::FreeBlock(void* block) {
    if (block == nullptr) {
        return;
    }
    BlockHeader* header = HeaderOf(block);
    // Reads the size before the free, since the header lies in the block itself.
    meter_.Give(sizeof(BlockHeader) + header->size);
    std::free(header);
}

}  // namespace platform::jscript
