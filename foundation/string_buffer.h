// The counted, copy-on-write character buffer behind YUnicodeString and YString.
//
// One heap block holds a header followed by the characters, which are always followed by
// a zero character. A string holds only the pointer to the characters and finds the header
// just in front of them. A buffer with more than one reference is never written. Each
// character size has two process-wide empty buffers (plain and secure) that are never
// freed and never written; they are the only buffers with capacity 0. A secure buffer is
// wiped, header and characters, before its memory is given back.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>

namespace string_buffer {

// Lengths and indexes are int at the string interface, so no string grows beyond this.
constexpr std::size_t kMaxLength = INT_MAX;

struct Header {
    std::atomic<int> references;
    bool secure;
    std::size_t capacity;  // characters that fit, not counting the terminator
    std::size_t length;    // characters, not counting the terminator
};

inline void* CharactersOf(Header* header) {
    return header + 1;
}
inline Header* HeaderOf(const void* characters) {
    return const_cast<Header*>(static_cast<const Header*>(characters) - 1);
}

// A new private buffer (one reference) for `capacity` characters of `charSize` bytes, at
// least one; its length is 0 and its first character the terminator. Throws
// std::length_error beyond kMaxLength and std::bad_alloc when memory runs out.
Header* Allocate(std::size_t capacity, std::size_t charSize, bool secure);

// The shared empty buffer of a character size and kind.
Header* Empty(std::size_t charSize, bool secure);

inline bool IsEmptyBuffer(const Header* header) {
    return header->capacity == 0;
}

// True when the holder of one reference may write the buffer.
inline bool IsPrivate(const Header* header) {
    return !IsEmptyBuffer(header) && header->references.load(std::memory_order_acquire) == 1;
}

void AddRef(Header* header);
// Drops one reference; the last one frees the buffer (wiped first when secure).
void Release(Header* header, std::size_t charSize);

// Raises the string error (YRK_E_INVALID_STRING_PARAMETER, a bad index or range) as a
// structured exception. Nothing in the library catches it.
[[noreturn]] void RaiseStringError();

}  // namespace string_buffer
