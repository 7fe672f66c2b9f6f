// YStringArray: an array of UTF-16 strings with search, copying and the big-endian wire
// form that hands a list of strings to another process through a byte buffer.
//
// Wire form: a 32-bit big-endian total (the sum of 4 + 2 x characters over all strings,
// not counting itself), then per string a 32-bit big-endian byte length and the UTF-16
// units in little-endian order, without terminator. An empty list is 00 00 00 00.
#pragma once

#include <cstddef>

#include "foundation/array.h"
#include "foundation/strings.h"

class IBuffer;

class YStringArray : public YArray<YUnicodeString> {
public:
    // Starts empty with capacity 3, multiplier 2, addend 0.
    YStringArray();
    YStringArray(const YStringArray& other);
    // Empties this array, then appends copies of the other's elements and returns the
    // count; assigning an array to itself changes nothing and returns 0.
    int operator=(const YStringArray& other);

    // Index of the first element equal to the zero-terminated text (case-sensitive),
    // -1 when none is (or the text is null).
    int Find(const char16_t* text) const;

    // Appends the wire form to the buffer. False when the buffer is null, an append
    // fails or the list is too large for the 32-bit total.
    bool WriteTo(IBuffer* buffer) const;

    // Replaces the contents with the list in the wire form at data (size bytes). Every
    // length is checked against the bytes that remain; on malformed input the array is
    // left empty and the result is false. `used` (when not null) receives the bytes read.
    bool ReadFrom(const void* data, std::size_t size, std::size_t* used = nullptr);
    // The same over the used bytes of a buffer (bytes after the list are ignored); false
    // with an empty list for a null buffer (string_array_buffer.cpp).
    bool ReadFrom(const IBuffer* buffer);
};
