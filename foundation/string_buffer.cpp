// The counted character buffer: allocation, the shared empty buffers, reference counting,
// wiping of secure buffers and the string error.
#include "foundation/string_buffer.h"

#include <string.h>

#include <cstddef>
#include <new>
#include <stdexcept>

#include "foundation/messages.h"
#include "platform/errors.h"

namespace string_buffer {
namespace {

// An empty buffer: a header of capacity 0 and a zero character right behind it. Only
// read, never counted, so it lives for the whole process without a first-use race.
struct EmptyBlock {
    Header header;
    char16_t terminator;
};

static_assert(offsetof(EmptyBlock, terminator) == sizeof(Header));

constinit EmptyBlock g_emptyNarrow{{{1}, false, 0, 0}, 0};
constinit EmptyBlock g_emptyNarrowSecure{{{1}, true, 0, 0}, 0};
constinit EmptyBlock g_emptyWide{{{1}, false, 0, 0}, 0};
constinit EmptyBlock g_emptyWideSecure{{{1}, true, 0, 0}, 0};

std::size_t BlockSize(std::size_t capacity, std::size_t charSize) {
    return sizeof(Header) + (capacity + 1) * charSize;
}

}  // namespace

Header* Allocate(std::size_t capacity, std::size_t charSize, bool secure) {
    if (capacity > kMaxLength) {
        throw std::length_error("string too long");
    }
    if (capacity == 0) {
        capacity = 1;
    }
    void* block = ::operator new(BlockSize(capacity, charSize));
    auto* header = new (block) Header{{1}, secure, capacity, 0};
    memset(CharactersOf(header), 0, charSize);
    return header;
}

Header* Empty(std::size_t charSize, bool secure) {
    if (charSize == sizeof(char16_t)) {
        return secure ? &g_emptyWideSecure.header : &g_emptyWide.header;
    }
    return secure ? &g_emptyNarrowSecure.header : &g_emptyNarrow.header;
}

void AddRef(Header* header) {
    if (!IsEmptyBuffer(header)) {
        header->references.fetch_add(1, std::memory_order_relaxed);
    }
}

void Release(Header* header, std::size_t charSize) {
    if (IsEmptyBuffer(header) || header->references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    const std::size_t size = BlockSize(header->capacity, charSize);
    const bool secure = header->secure;
    header->~Header();
    if (secure) {
        // explicit_bzero is never dropped as a dead store before the free.
        explicit_bzero(header, size);
    }
    ::operator delete(header);
}

void RaiseStringError() {
    platform::RaiseException(YRK_E_INVALID_STRING_PARAMETER, 0);
}

}  // namespace string_buffer
