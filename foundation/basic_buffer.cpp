// YBasicBuffer: growth, length and the wiping of secure blocks.
#include "foundation/basic_buffer.h"

#include <cstdint>
#include <cstring>

#include <string.h>  // explicit_bzero

#include "platform/errors.h"

using platform::BYTE;
using platform::DWORD;

// Append is the only place where a block is replaced: it allocates the exact new size, copies the
// old and new bytes, and only then wipes and frees the old block. AppendString merely measures its
// text and passes it on, and SetLength moves the used length within the existing block.
// Throughout, length_ stays at or below capacity_, which keeps Append's subtraction for the free
// room from wrapping.
YBasicBuffer::YBasicBuffer(DWORD capacity, bool secure) : secure_(secure) {
    if (capacity != 0) {
        data_ = new BYTE[capacity];
        capacity_ = capacity;
    }
}

YBasicBuffer::YBasicBuffer(const void* data, DWORD n, bool secure) : YBasicBuffer(n, secure) {
    if (n != 0) {
        std::memcpy(data_, data, n);
        length_ = n;
    }
}

YBasicBuffer::~YBasicBuffer() {
    // The wipe covers the whole capacity, not just length_, because bytes stay behind the used
    // length after SetLength has shortened it.
    Wipe(data_, capacity_);
    delete[] data_;
}

bool YBasicBuffer::SetLength(DWORD length) {
    return ClampLength(length, capacity_, length_);
}

BYTE* YBasicBuffer::Append(const void* data, DWORD n, DWORD reserve) {
    const DWORD room = capacity_ - length_;
    // A reserve beside a nonzero n counts only if n itself does not fit. With capacity 10 and
    // length 4, appending 3 with reserve 100 keeps the block, while appending 8 with reserve 5
    // makes one of 17.
    if (n > room || (n == 0 && reserve > room)) {
        const std::uint64_t needed = std::uint64_t{length_} + n + reserve;
        if (needed > 0xFFFFFFFFu) {
            platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        const DWORD capacity = static_cast<DWORD>(needed);
        BYTE* block = new BYTE[capacity];
        if (length_ != 0) {
            std::memcpy(block, data_, length_);
        }
        // The appended bytes are copied before the old block goes, since they may live in it.
        if (data != nullptr && n != 0) {
            std::memcpy(block + length_, data, n);
        }
        BYTE* old = data_;
        const DWORD oldCapacity = capacity_;
        data_ = block;
        capacity_ = capacity;
        if (old != nullptr) {
            Wipe(old, oldCapacity);
            FreeBlock(old, oldCapacity);
        }
    } else if (data != nullptr && n != 0) {
        // memmove, since the source may overlap the target inside this same block.
        std::memmove(data_ + length_, data, n);
    }
    if (data_ == nullptr) {
        return nullptr;  // nothing appended to an empty buffer without a reserve
    }
    BYTE* destination = data_ + length_;
    length_ += n;
    return destination;
}

BYTE* YBasicBuffer::AppendString(const char* text, DWORD n, DWORD reserve) {
    if (n == 0xFFFFFFFFu) {
        const std::size_t length = text != nullptr ? std::strlen(text) : 0;
        // All ones is the marker for "measure the text", so a real length must stay below it.
        if (length >= 0xFFFFFFFFu) {
            platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        n = static_cast<DWORD>(length);
    }
    return Append(text, n, reserve);
}

void YBasicBuffer::FreeBlock(BYTE* block, DWORD) {
    delete[] block;
}

void YBasicBuffer::Wipe(BYTE* block, DWORD capacity) const {
    if (secure_ && block != nullptr) {
        // explicit_bzero is never dropped as a dead store before the free.
        explicit_bzero(block, capacity);
    }
}
